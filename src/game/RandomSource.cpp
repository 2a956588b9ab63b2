#include "RandomSource.h"

namespace {
quint64 entropySeed()
{
    std::random_device device;
    return (quint64(device()) << 32) ^ device();
}
} // namespace

RandomSource::RandomSource(std::optional<quint64> seed)
    : m_engine(seed.value_or(entropySeed()))
{}

double RandomSource::next()
{
    // 53 random bits make a double that never reaches 1
    return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
}
