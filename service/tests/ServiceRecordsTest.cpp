// The transfer task as the local service answers it: every field of the manager's record
// reaches its own field of the Thrift structure, texts in UTF-8.
#include <gtest/gtest.h>

#include "service/ServiceRecords.h"

namespace {

TEST(ServiceRecords, ATransferTaskKeepsEveryField) {
    st_AsyncTransTaskNode task;
    task.group = L"ignored: the caller's group is answered";
    task.source = L"C:\\docs\\\u00e9t\u00e9.txt";
    task.parent = L"4711";
    task.name = L"\u00e9t\u00e9.txt";
    task.type = 1;
    task.fileType = 0;
    task.status = 8;
    task.statusEx = 3;
    task.userId = 0x123456789LL;
    task.userType = 2;
    task.userName = L"J\u00fcrgen";
    task.priority = 5;
    task.size = 0x200000000LL;
    task.transedSize = 0x100000001LL;
    task.errorCode = -9008;

    OrvaneThriftService::TransTask_RootNode expected;
    expected.group = "group-7";
    expected.source = "C:\\docs\\\xc3\xa9t\xc3\xa9.txt";
    expected.parent = "4711";
    expected.name = "\xc3\xa9t\xc3\xa9.txt";
    expected.type = 1;
    expected.fileType = 0;
    expected.status = 8;
    expected.statusEx = 3;
    expected.userId = 0x123456789LL;
    expected.userType = 2;
    expected.userName = "J\xc3\xbcrgen";
    expected.priority = 5;
    expected.size = 0x200000000LL;
    expected.transedSize = 0x100000001LL;
    expected.errorCode = -9008;

    const OrvaneThriftService::TransTask_RootNode node = courivo::toTransTaskNode("group-7", task);
    EXPECT_EQ(expected, node);  // the generated comparison takes every field
}

}  // namespace
