#include "link/canadapter.h"

namespace
{

class NoCanAdapter final : public CanAdapter
{
public:
    Status OpenDevice(std::uint32_t, std::uint32_t) override { return Status::NoAdapter; }
    Status CloseDevice(std::uint32_t, std::uint32_t) override { return Status::NoAdapter; }
    Status InitCAN(std::uint32_t, std::uint32_t, std::uint32_t, const CanInitConfig &) override
    {
        return Status::NoAdapter;
    }
    Status StartCAN(std::uint32_t, std::uint32_t, std::uint32_t) override
    {
        return Status::NoAdapter;
    }
    int Transmit(std::uint32_t, std::uint32_t, std::uint32_t, const CanFrame *, int) override
    {
        return 0;
    }
    QString errorString() const override
    {
        return QStringLiteral("No USB-CAN adapter is available on this system.");
    }
};

} // namespace

CanAdapter *noCanAdapter()
{
    static NoCanAdapter adapter;
    return &adapter;
}
