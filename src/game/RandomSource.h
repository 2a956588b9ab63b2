#pragma once

#include <QtGlobal>

#include <optional>
#include <random>

/// The program's one source of uniform values in [0, 1): message ids and question choice draw
/// from it. Seeded from the system's entropy unless a seed fixes the sequence.
class RandomSource
{
public:
    explicit RandomSource(std::optional<quint64> seed = std::nullopt);
    virtual ~RandomSource() = default;
    RandomSource(const RandomSource &) = delete;
    RandomSource &operator=(const RandomSource &) = delete;

    /// The next value, uniform in [0, 1).
    virtual double next();

private:
    std::mt19937_64 m_engine;
};
