// SPDX-License-Identifier: GPL-3.0-or-later
// The five effect waves, synthesised: additive tones with band-limited
// harmonics, so nothing aliases at the low sample rates.
#include "Assets.h"
#include "sheets/WaveSheets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <stdexcept>

namespace assets {

namespace sheets = orbitex::sheets;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

struct Buffer {
    int rate;
    std::vector<double> s;
    double Duration() const { return double(s.size()) / rate; }
};

// Adds a voice: partial k has frequency freq(t) × ratio[k], level amp(k, t).
// Partials above 90 % of the Nyquist frequency are left out.
void AddVoice(Buffer& b, double start, double length, const std::vector<double>& ratios,
              const std::function<double(double)>& freq, const std::function<double(std::size_t, double)>& amp) {
    std::vector<double> phase(ratios.size(), 0.0);
    const std::size_t first = std::size_t(std::lround(start * b.rate));
    const std::size_t count = std::size_t(std::lround(length * b.rate));
    const double nyquist = b.rate / 2.0;
    for (std::size_t i = 0; i < count && first + i < b.s.size(); ++i) {
        const double t = double(i) / b.rate;
        const double f = freq(t);
        double v = 0;
        for (std::size_t k = 0; k < ratios.size(); ++k) {
            const double fk = f * ratios[k];
            if (fk < 0.9 * nyquist) v += amp(k, t) * std::sin(phase[k]);
            phase[k] = std::fmod(phase[k] + kTwoPi * fk / b.rate, kTwoPi);
        }
        b.s[first + i] += v;
    }
}

std::vector<double> Harmonics(int n) {
    std::vector<double> r;
    for (int k = 1; k <= n; ++k) r.push_back(k);
    return r;
}

double Attack(double t, double a) { return t < a ? t / a : 1.0; }

// Repeatable noise in -1..1.
struct Noise {
    std::uint32_t state = 0x2545F491u;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 23) - 1.0;
    }
};

// maser3: a short zap as a ball snaps in: a falling chirp over a soft knock.
void Zap(Buffer& b) {
    AddVoice(b, 0, b.Duration(), {1, 1.5, 2.02},
             [](double t) { return 250 + 1900 * std::exp(-t / 0.035); },
             [](std::size_t k, double t) {
                 const double level[] = {1.0, 0.35, 0.2};
                 return level[k] * Attack(t, 0.002) * std::exp(-t / (0.045 - 0.01 * double(k)));
             });
    AddVoice(b, 0, b.Duration(), {1, 2}, [](double t) { return 170 - 60 * t; },
             [](std::size_t k, double t) { return (k ? 0.2 : 0.6) * Attack(t, 0.003) * std::exp(-t / 0.05); });
    // A breath of filtered noise for the contact.
    Noise n;
    double lp = 0;
    for (std::size_t i = 0; i < b.s.size(); ++i) {
        const double t = double(i) / b.rate;
        lp += 0.25 * (n.Next() - lp);
        b.s[i] += 0.35 * lp * Attack(t, 0.001) * std::exp(-t / 0.01);
    }
}

// A struck bell: inharmonic partials, the higher ones dying first.
void Bell(Buffer& b, double start, double freq, double level, double decay) {
    const std::vector<double> ratios{1, 2.0, 2.76, 4.07, 5.4};
    const double levels[] = {1.0, 0.45, 0.3, 0.14, 0.08};
    AddVoice(b, start, b.Duration() - start, ratios, [freq](double) { return freq; },
             [&](std::size_t k, double t) {
                 return level * levels[k] * Attack(t, 0.004) * std::exp(-t * (1 + 0.9 * double(k)) / decay);
             });
}

// weiter: a two-note chime, rising, for "on to the next attempt".
void Chime(Buffer& b) {
    Bell(b, 0.0, 783.99, 0.8, 0.55);   // G5
    Bell(b, 0.15, 1046.5, 1.0, 0.65);  // C6
}

// A brass note: rich harmonics that open up on the attack, a late vibrato.
void Brass(Buffer& b, double start, double length, double freq, double level) {
    AddVoice(b, start, length, Harmonics(12),
             [freq](double t) { return freq * (1 + 0.006 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, std::max(0.0, t - 0.25) * 3)); },
             [=](std::size_t k, double t) {
                 const double n = double(k + 1);
                 const double bright = 0.55 + 0.45 * std::exp(-t / 0.08);
                 const double release = std::clamp((length - t) / 0.05, 0.0, 1.0);
                 return level * std::pow(bright, n - 1) / std::pow(n, 0.7) * Attack(t, 0.02) * release *
                        (0.75 + 0.25 * std::exp(-t / 0.3));
             });
}

// tusch: ta-ta-taaa on a C major chord.
void Fanfare(Buffer& b) {
    Brass(b, 0.00, 0.13, 392.0, 0.9);  // G4
    Brass(b, 0.16, 0.13, 392.0, 0.9);  // G4
    const double end = b.Duration() - 0.32;
    Brass(b, 0.32, end, 261.63, 0.7);  // C4
    Brass(b, 0.32, end, 329.63, 0.55); // E4
    Brass(b, 0.32, end, 392.0, 0.5);   // G4
    Brass(b, 0.32, end, 523.25, 0.6);  // C5
}

// erschein1: a bright rising arpeggio of glassy tones with a shimmer on top.
void Appear(Buffer& b) {
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0}; // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) {
        const double start = 0.055 * i;
        AddVoice(b, start, b.Duration() - start, {1, 3, 4.2}, [f = notes[i]](double) { return f; },
                 [](std::size_t k, double t) {
                     const double level[] = {0.6, 0.12, 0.06};
                     return level[k] * Attack(t, 0.003) * std::exp(-t / (0.3 - 0.08 * double(k)));
                 });
    }
    AddVoice(b, 0, b.Duration(), {1}, [](double t) { return 900 + 3200 * std::min(1.0, t / 0.5); },
             [](std::size_t, double t) { return 0.12 * Attack(t, 0.1) * std::exp(-t / 0.25) * (0.6 + 0.4 * std::sin(kTwoPi * 23 * t)); });
}

// ballweg: three sinking steps and a long sagging tone: the game is lost.
void Fall(Buffer& b) {
    struct Step {
        double start, length, from, to;
    };
    const Step steps[] = {{0.0, 0.30, 311.1, 293.7}, {0.34, 0.30, 293.7, 277.2}, {0.68, 0.30, 277.2, 261.6},
                          {1.02, b.Duration() - 1.02, 261.6, 150.0}};
    for (const Step& s : steps) {
        AddVoice(b, s.start, s.length, Harmonics(10),
                 [s](double t) {
                     const double k = std::min(1.0, t / s.length);
                     const double wobble = s.length > 0.5 ? 1 + 0.02 * std::sin(kTwoPi * 6 * t) * k : 1;
                     return (s.from * std::pow(s.to / s.from, k)) * wobble;
                 },
                 [s](std::size_t k, double t) {
                     const double n = double(k + 1);
                     // A muted "wah": the harmonics open, then close again.
                     const double open = std::sin(std::numbers::pi * std::min(1.0, t / s.length));
                     const double release = std::clamp((s.length - t) / 0.06, 0.0, 1.0);
                     return 0.6 * std::pow(0.35 + 0.4 * open, n - 1) / n * Attack(t, 0.02) * release;
                 });
    }
}

void Finish(Buffer& b, double peakDb) {
    // Raised-cosine fades so neither end clicks, then the wanted peak level.
    const std::size_t in = std::size_t(0.003 * b.rate), out = std::size_t(0.04 * b.rate);
    for (std::size_t i = 0; i < in; ++i) b.s[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(in));
    for (std::size_t i = 0; i < out; ++i) {
        const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(out));
        b.s[b.s.size() - 1 - i] *= g;
    }
    double peak = 0;
    for (double v : b.s) peak = std::max(peak, std::fabs(v));
    const double gain = peak > 0 ? std::pow(10.0, peakDb / 20) / peak : 0;
    for (double& v : b.s) v *= gain;
}

void Put16(std::vector<std::uint8_t>& o, std::uint32_t v) {
    o.push_back(std::uint8_t(v));
    o.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    Put16(o, v & 0xFFFF);
    Put16(o, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& o, const char* tag) {
    for (int i = 0; i < 4; ++i) o.push_back(std::uint8_t(tag[i]));
}

} // namespace

std::vector<std::uint8_t> SynthesiseWave(int index) {
    if (index < 0 || index >= sheets::kWaveCount) throw std::logic_error("no such wave");
    const sheets::WaveSheet& w = sheets::kWaves[index];
    Buffer b{w.Rate, std::vector<double>(w.DataBytes / 2, 0.0)};
    switch (index) {
    case 0: Fall(b); break;
    case 1: Appear(b); break;
    case 2: Zap(b); break;
    case 3: Fanfare(b); break;
    case 4: Chime(b); break;
    default: throw std::logic_error("no such wave");
    }
    // The dense loss tone is kept lower so it sounds about as loud as the rest.
    Finish(b, index == 0 ? -8.0 : -1.5);
    std::vector<std::uint8_t> o;
    PutTag(o, "RIFF");
    Put32(o, std::uint32_t(36 + w.DataBytes));
    PutTag(o, "WAVE");
    PutTag(o, "fmt ");
    Put32(o, 16);
    Put16(o, 1); // PCM
    Put16(o, 1); // mono
    Put32(o, std::uint32_t(w.Rate));
    Put32(o, std::uint32_t(w.Rate * 2));
    Put16(o, 2);
    Put16(o, 16);
    PutTag(o, "data");
    Put32(o, std::uint32_t(w.DataBytes));
    for (double v : b.s) Put16(o, std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
    return o;
}

std::string EmbeddedWavesSource(const std::vector<std::vector<std::uint8_t>>& files) {
    std::string out =
        "// Written by orbitex-assets at build time: the five effect waves, whole RIFF files.\n"
        "#include \"platform/EmbeddedWaves.h\"\n\n"
        "namespace orbitex {\nnamespace {\n";
    char hex[8];
    for (std::size_t i = 0; i < files.size(); ++i) {
        out += "const unsigned char kWave" + std::to_string(i) + "[] = {";
        for (std::size_t j = 0; j < files[i].size(); ++j) {
            if (j % 20 == 0) out += "\n";
            std::snprintf(hex, sizeof hex, "%u,", unsigned(files[i][j]));
            out += hex;
        }
        out += "\n};\n";
    }
    out += "} // namespace\n\nconst EmbeddedWave kEmbeddedWaves[" + std::to_string(files.size()) + "] = {\n";
    for (std::size_t i = 0; i < files.size(); ++i)
        out += "    {\"" + std::string(sheets::kWaves[i].Name) + "\", kWave" + std::to_string(i) + ", sizeof kWave" +
               std::to_string(i) + "},\n";
    out += "};\n\n} // namespace orbitex\n";
    return out;
}

} // namespace assets
