#pragma once
// Rows of the transfer page and of the backup panel's error list, as the control factory
// makes them: each holds its record, created with the defaults below; the page fills it.
// Fields no reader of this program names are kept at their places and defaults.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/TransferRecords.h"
#include "ui/toolkit/ShadeListContainerElement.h"

namespace Orvane {

struct TransTaskRowData {
    st_AsyncTransCompleteNode node;
    int32_t status = 1;
    int32_t reserved1 = 0;
    int32_t reserved2 = 4;
    int64_t transferredSize = 0;
    int32_t reserved3 = 0;
    int64_t reserved4 = 0;
};

struct TransErrorRowData {
    std::wstring text1;
    std::wstring text2;
    std::wstring text3;
    std::array<int32_t, 3> reserved{};
    // Released with the row.
    std::shared_ptr<void> held;
};

struct FullBackUpErrorRowData {
    std::array<int32_t, 4> reserved1{-1, -1, -1, -1};
    int32_t reserved2 = 0;
    std::wstring text;
    std::array<uint8_t, 20> reserved3{};
};

// "TransTaskListContainerElement" and "TransTaskCompleteListContainerElement".
class TransTaskListContainerElement : public CShadeListContainerElement {
public:
    TransTaskRowData& data() { return m_data; }

private:
    TransTaskRowData m_data;
};

class TransErrorListContainerElement : public CShadeListContainerElement {
public:
    TransErrorRowData& data() { return m_data; }

private:
    TransErrorRowData m_data;
};

class FullBackUpErrorListContainerElement : public CShadeListContainerElement {
public:
    FullBackUpErrorRowData& data() { return m_data; }
    std::array<int32_t, 3>& extra() { return m_extra; }

private:
    FullBackUpErrorRowData m_data;
    std::array<int32_t, 3> m_extra{-1, -1, 0};
};

}  // namespace Orvane
