/*
 * Synthesizes short sound effects from code and packs them as WAV bytes. A sound name selects a
 * recipe, which sizes a mix buffer in seconds, adds pitched tones and filtered noise into it at
 * chosen start times, then has it limited, faded and converted to floats. Encoding is a separate
 * step that turns such floats into a 16-bit mono file image. Mixes and noise generators are
 * created afresh for each use, so rendering a name again repeats the same samples; only the recipe
 * table and the name list persist.
 */
#include "tools/synth/synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace synth {
namespace {

constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Soft, Bell };

// Band-limited enough for short blips: a few odd partials instead of a hard square.
double waveAt(Wave w, double phase) {
    // Phase counts cycles, not radians, and callers let it grow past 1. Bell depends on that: its
    // partials at 2.76 and 5.4 times the fundamental would jump if phase were wrapped at each
    // cycle.
    double s = std::sin(2 * kPi * phase);
    switch (w) {
        case Wave::Sine:
            return s;
        case Wave::Triangle: {
            // Only the fraction of the cycle matters here. The three pieces meet at p = 0.25
            // (value 1) and p = 0.75 (value -1), so the wave has no steps.
            double p = phase - std::floor(phase);
            return p < 0.25 ? 4 * p : p < 0.75 ? 2 - 4 * p : 4 * p - 4;
        }
        case Wave::Soft:
            return 0.8 * s + 0.22 * std::sin(6 * kPi * phase) + 0.1 * std::sin(10 * kPi * phase);
        case Wave::Bell:
            return 0.7 * s + 0.25 * std::sin(2 * kPi * phase * 2.76) + 0.12 * std::sin(2 * kPi * phase * 5.4);
    }
    return s;
}

// Deterministic noise, so every build makes the same bytes.
class Noise {
public:
    double next() {
        // Relies on unsigned 32-bit wraparound. Changing either constant or the seed changes every
        // sound that contains noise.
        state_ = state_ * 1664525u + 1013904223u;
        // Dropping the low 8 bits, the least random in this kind of generator, leaves 24 bits;
        // dividing by 2^23 and subtracting 1 maps them to -1 up to just under 1.
        return (static_cast<double>(state_ >> 8) / 8388608.0) - 1.0;
    }

private:
    uint32_t state_ = 0x2545F491u;
};

class Mix {
public:
    explicit Mix(double seconds) : buf_(static_cast<size_t>(seconds * kSampleRate), 0.0) {}

    // A tone gliding exponentially from f0 to f1 over its length, with a linear attack and exponential decay.
    void tone(double start, double length, double f0, double f1, Wave wave, double amp, double attack, double decay) {
        // Phase is summed sample by sample because the frequency moves; multiplying the current
        // frequency by the time would give the wrong pitch during a glide.
        double phase = 0;
        size_t first = static_cast<size_t>(start * kSampleRate);
        size_t count = static_cast<size_t>(length * kSampleRate);
        // Whatever runs past the end of the buffer is dropped, so a layer never lengthens the
        // sound.
        for (size_t i = 0; i < count && first + i < buf_.size(); ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            // Equal times give equal pitch ratios: 1250 to 900 Hz passes about 1061 Hz halfway.
            // Both frequencies must be positive; equal ones hold a steady note.
            double f = f0 * std::pow(f1 / f0, std::min(1.0, t / length));
            phase += f / kSampleRate;
            buf_[first + i] += amp * envelope(t, attack, decay) * waveAt(wave, phase);
        }
    }

    // Noise through a band-pass whose centre moves along centre(t in 0..1).
    void noise(double start, double length, const std::function<double(double)>& centre, double q, double amp,
               const std::function<double(double)>& shape) {
        // A new generator starts from the same seed, so each noise layer filters an identical
        // sequence.
        Noise n;
        double low = 0, band = 0;
        size_t first = static_cast<size_t>(start * kSampleRate);
        size_t count = static_cast<size_t>(length * kSampleRate);
        for (size_t i = 0; i < count && first + i < buf_.size(); ++i) {
            double u = static_cast<double>(i) / static_cast<double>(count);
            // Tuning coefficient of a two-integrator state-variable filter. It rises with the
            // centre frequency, and the filter blows up if it gets too large, hence the 8000 Hz
            // cap.
            double f = 2 * std::sin(kPi * std::min(centre(u), 8000.0) / kSampleRate);
            // Order matters: high uses the previous low and band, band then takes the new high,
            // and low the new band. A larger q means less damping and a narrower band; it must not
            // be zero.
            double high = n.next() - low - band / q;
            band += f * high;
            low += f * band;
            buf_[first + i] += amp * shape(u) * band;
        }
    }

    std::vector<float> finish() const {
        std::vector<float> out(buf_.size());
        // The fade covers the last 1/200 second, or the whole buffer if that is shorter, so a
        // layer cut off while still ringing doesn't click.
        size_t fade = std::min<size_t>(buf_.size(), kSampleRate / 200);
        for (size_t i = 0; i < buf_.size(); ++i) {
            // Layers are summed without a limit, so tanh squashes peaks smoothly and keeps the
            // result within 0.9 either way.
            double v = std::tanh(buf_[i] * 1.1) * 0.9;
            if (i + fade >= buf_.size()) v *= static_cast<double>(buf_.size() - i) / static_cast<double>(fade);
            out[i] = static_cast<float>(v);
        }
        return out;
    }

private:
    static double envelope(double t, double attack, double decay) {
        // An attack of 0 skips this branch and so never divides by zero.
        if (t < attack) return t / attack;
        // Decay is the time to fall to about 37%, not the full length. With attack 0.002 and decay
        // 0.022, a 0.09 s tone ends near exp(-4), or 2%.
        return std::exp(-(t - attack) / decay);
    }

    std::vector<double> buf_;
};

double note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Built on first call and kept. Keys must match the strings in soundNames(); nothing checks that
// the two agree.
const std::map<std::string, std::function<std::vector<float>()>>& recipes() {
    static const std::map<std::string, std::function<std::vector<float>()>> r = {
        {"audio_btn",
         [] {
             Mix m(0.09);
             m.tone(0, 0.09, 1250, 900, Wave::Sine, 0.55, 0.002, 0.022);
             m.tone(0, 0.05, 2500, 1800, Wave::Sine, 0.12, 0.001, 0.01);
             return m.finish();
         }},
        {"audio_no",
         [] {
             Mix m(0.34);
             m.tone(0, 0.12, 330, 311, Wave::Triangle, 0.45, 0.005, 0.06);
             m.tone(0.12, 0.22, 247, 233, Wave::Triangle, 0.5, 0.005, 0.09);
             // Stays 2 Hz above the triangle throughout its glide, so the two drift slowly out of
             // phase.
             m.tone(0.12, 0.22, 249, 235, Wave::Sine, 0.2, 0.005, 0.09);
             return m.finish();
         }},
        {"audio_color",
         [] {
             Mix m(0.12);
             m.tone(0, 0.12, 520, 1150, Wave::Sine, 0.6, 0.003, 0.035);
             m.noise(
                 0, 0.02, [](double) { return 3000.0; }, 1.5, 0.15, [](double u) { return 1 - u; });
             return m.finish();
         }},
        {"audio_empty",
         [] {
             Mix m(0.22);
             // The shape climbs to 1 over the first 15% and decays from exactly there, so the two
             // pieces join without a jump.
             m.noise(
                 0, 0.22, [](double u) { return 3200 - 2000 * u; }, 2.0, 0.9,
                 [](double u) { return u < 0.15 ? u / 0.15 : std::exp(-(u - 0.15) * 5); });
             return m.finish();
         }},
        {"audio_nail_open",
         [] {
             Mix m(0.2);
             m.tone(0, 0.08, note(7), note(7), Wave::Soft, 0.45, 0.002, 0.03);
             m.tone(0.06, 0.14, note(14), note(14), Wave::Soft, 0.45, 0.002, 0.05);
             return m.finish();
         }},
        {"audio_nail_close",
         [] {
             Mix m(0.2);
             m.tone(0, 0.08, note(14), note(14), Wave::Soft, 0.45, 0.002, 0.03);
             m.tone(0.06, 0.14, note(7), note(7), Wave::Soft, 0.45, 0.002, 0.05);
             return m.finish();
         }},
        {"audio_pic",
         [] {
             Mix m(0.55);
             const int steps[] = {3, 7, 10, 15};  // C5 E5 G5 C6
             // Each note starts 50 ms later and is shortened by the same amount, so all end with
             // the buffer: the last runs from 0.15 s for 0.4 s.
             for (int i = 0; i < 4; ++i)
                 m.tone(i * 0.05, 0.55 - i * 0.05, note(steps[i]), note(steps[i]), Wave::Bell, 0.3, 0.003, 0.14);
             return m.finish();
         }},
        {"audio_coin1",
         [] {
             Mix m(0.32);
             m.tone(0, 0.07, note(14), note(14), Wave::Soft, 0.4, 0.002, 0.05);
             m.tone(0.07, 0.25, note(19), note(19), Wave::Soft, 0.4, 0.002, 0.09);
             return m.finish();
         }},
        {"audio_coin2",
         [] {
             Mix m(0.45);
             const double freqs[] = {1760, 2349, 1976, 2637, 2093, 2960};
             for (int i = 0; i < 6; ++i)
                 m.tone(i * 0.045, 0.45 - i * 0.045, freqs[i], freqs[i], Wave::Bell, 0.22, 0.002, 0.07);
             return m.finish();
         }},
        {"audio_addscore",
         [] {
             Mix m(0.05);
             m.tone(0, 0.05, 1760, 1900, Wave::Sine, 0.4, 0.001, 0.012);
             return m.finish();
         }},
        {"audio_gou",
         [] {
             Mix m(0.6);
             m.tone(0, 0.04, note(10), note(15), Wave::Sine, 0.25, 0.002, 0.02);
             m.tone(0.03, 0.57, note(22), note(22), Wave::Bell, 0.45, 0.003, 0.18);
             return m.finish();
         }},
        {"audio_fade",
         [] {
             Mix m(0.65);
             // The centre sweeps from 400 to 3000 Hz and back, while the squared sine brings the
             // level to zero at both ends.
             m.noise(
                 0, 0.65, [](double u) { return 400 + 2600 * std::sin(kPi * u); }, 3.0, 0.8,
                 [](double u) { return std::sin(kPi * u) * std::sin(kPi * u); });
             return m.finish();
         }},
        {"audio_unlockpaint",
         [] {
             Mix m(1.0);
             const int steps[] = {-2, 3, 7, 10};  // G4 C5 E5 G5
             for (int i = 0; i < 3; ++i)
                 m.tone(i * 0.1, 0.18, note(steps[i]), note(steps[i]), Wave::Triangle, 0.35, 0.004, 0.08);
             // The chord enters at 0.3 s while the third step, sounding from 0.2 to 0.38 s, still
             // rings. Its notes are quieter because four of them add up.
             for (int s : {3, 7, 10, 15})
                 m.tone(0.3, 0.7, note(s), note(s), Wave::Soft, 0.18, 0.01, 0.3);
             m.tone(0.3, 0.7, note(22), note(22), Wave::Bell, 0.12, 0.005, 0.25);
             return m.finish();
         }},
        {"audio_boom",
         [] {
             Mix m(0.6);
             m.tone(0, 0.6, 150, 42, Wave::Sine, 0.9, 0.004, 0.18);
             m.noise(
                 0, 0.35, [](double u) { return 900 - 700 * u; }, 0.8, 0.6, [](double u) { return std::exp(-u * 6); });
             return m.finish();
         }},
        {"audio_tool",
         [] {
             Mix m(0.1);
             m.tone(0, 0.1, 700, 1050, Wave::Sine, 0.5, 0.002, 0.03);
             m.tone(0, 0.1, 1400, 2100, Wave::Triangle, 0.08, 0.002, 0.02);
             return m.finish();
         }},
    };
    return r;
}

// Writes the low byte first, as WAV requires, whatever the host's byte order. At most 4 bytes,
// since v has 32 bits.
void put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

const std::vector<std::string>& soundNames() {
    static const std::vector<std::string> names = {"audio_btn",         "audio_no",        "audio_color", "audio_empty",
                                                   "audio_nail_close",  "audio_nail_open", "audio_pic",   "audio_coin1",
                                                   "audio_coin2",       "audio_addscore",  "audio_gou",   "audio_fade",
                                                   "audio_unlockpaint", "audio_boom",      "audio_tool"};
    return names;
}

// An unknown name yields an empty vector rather than an error. Nothing is cached; each call
// renders again.
std::vector<float> renderSound(const std::string& name) {
    auto it = recipes().find(name);
    return it == recipes().end() ? std::vector<float>{} : it->second();
}

std::vector<uint8_t> encodeWav(const std::vector<float>& samples) {
    std::vector<uint8_t> out;
    // Two bytes per sample; the total must fit the format's 32-bit size fields. Empty input gives
    // just the 44-byte header.
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.reserve(44 + std::size_t{dataBytes});  // the header and the samples
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the data.
    put(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, kSampleRate, 4);
    put(out, kSampleRate * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping first keeps the later 16-bit cast in range; full scale maps to 32767 or -32767.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put(out, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xFFFF, 2);
    }
    return out;
}

}  // namespace synth
