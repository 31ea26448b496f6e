#pragma once
// The single instance of a class, made the first time it is asked for and kept until the process ends.
// Every manager is reached through Single<T>::m_Instance(). The first read happens on the main thread
// (Global::Init creates every manager before any worker starts), so no lock is taken.
#include <memory>

template <class T>
class Single {
public:
    static T* m_Instance() {
        if (!m_instance) m_instance.reset(new T());
        return m_instance.get();
    }
    // True when the instance exists, without making it.
    static bool HasInstance() { return m_instance != nullptr; }

protected:
    Single() = default;
    virtual ~Single() = default;

private:
    static inline std::unique_ptr<T> m_instance;
};
