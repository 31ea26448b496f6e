#pragma once
// A fresh simulated phone and data folder for the service tests that need no scene, with helpers that
// read back what the game asked of the phone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "support/temp_dir.h"

namespace services_test {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::DataFolders::setRoot(data.path());
        eng::NativeDevice::resetShared();
    }
    static eng::NativeDevice& device() { return eng::NativeDevice::shared(); }
    // The properties of every analytics event of that name, in order.
    static std::vector<std::string> Events(const std::string& name) {
        std::vector<std::string> found;
        for (const eng::NativeCall& c : device().callLog())
            if (c.method == "TGE" && c.args.size() == 2 && std::get<std::string>(c.args[0]) == name)
                found.push_back(std::get<std::string>(c.args[1]));
        return found;
    }

    testing_support::TempDir data;
};

}  // namespace services_test
