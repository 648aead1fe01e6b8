// The generated processor as the server runs it: hand-built request bytes in, the exact
// reply bytes out, against a handler that records how it was called.

#include <gtest/gtest.h>
#include <thrift/TOutput.h>
#include <thrift/Thrift.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/TTransportException.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ThriftService.h"
#include "service/ServiceProtocol.h"

using apache::thrift::protocol::TProtocol;
using apache::thrift::protocol::TProtocolException;
using apache::thrift::transport::TBufferedTransport;
using apache::thrift::transport::TMemoryBuffer;
using apache::thrift::transport::TTransportException;
using namespace OrvaneThriftService;

namespace {

// Wire codes, written out here so the test does not take them from the library it checks.
enum : uint8_t { kCall = 1, kReply = 2, kException = 3, kOneway = 4 };
// The type byte in front of each field of a structure. kStop stands alone, without an id or a
// value, and ends the structure.
enum : uint8_t {
    kStop = 0,
    kBool = 2,
    kI32 = 8,
    kI64 = 10,
    kString = 11,
    kStruct = 12,
    kList = 15
};
// Application exception types.
constexpr int32_t kUnknownError = 0;
// The library's reader and writer are the subject here, so these too are spelled out as the
// numbers sent in field 2 of an exception reply.
constexpr int32_t kUnknownMethod = 1;

// Big-endian bytes of the binary protocol, built by hand.
class Bytes {
public:
    // Every builder method appends at the end and returns the object, so the order of a chain is
    // the order of bytes on the wire.
    Bytes& i8(uint8_t v) {
        data_.push_back(static_cast<char>(v));
        return *this;
    }
    // The cast to the unsigned type of the same width keeps the two's complement bits without sign
    // extension into the wider parameter: -7 as an i32 becomes FF FF FF F9.
    Bytes& i16(int16_t v) { return bigEndian(static_cast<uint16_t>(v), 2); }
    Bytes& i32(int32_t v) { return bigEndian(static_cast<uint32_t>(v), 4); }
    Bytes& i64(int64_t v) { return bigEndian(static_cast<uint64_t>(v), 8); }
    // The length counts bytes, not characters, and no terminator follows. Two Chinese characters
    // of three UTF-8 bytes each are written with the length 6.
    Bytes& str(const std::string& s) {
        i32(static_cast<int32_t>(s.size()));
        data_ += s;
        return *this;
    }
    // Type byte first, then the 16-bit id. strField(1, "g") therefore gives 0B, 00 01, 00 00 00
    // 01, 67.
    Bytes& field(uint8_t type, int16_t id) { return i8(type).i16(id); }
    Bytes& i32Field(int16_t id, int32_t v) { return field(kI32, id).i32(v); }
    Bytes& i64Field(int16_t id, int64_t v) { return field(kI64, id).i64(v); }
    Bytes& strField(int16_t id, const std::string& v) { return field(kString, id).str(v); }
    Bytes& stop() { return i8(kStop); }
    Bytes& add(const Bytes& more) {
        data_ += more.data_;
        return *this;
    }
    // Version word 0x8001, message type in the low byte, then name and sequence id.
    Bytes& strictHeader(const std::string& name, uint8_t type, int32_t seq) {
        // A call gives the word 0x80010001. Its top bit makes it negative as an i32, which is how
        // a reader tells this form from the old one, whose first word is a name length and never
        // negative.
        return i32(static_cast<int32_t>(0x80010000u | type)).str(name).i32(seq);
    }
    // The old form: name first, then the type byte and the sequence id.
    Bytes& oldHeader(const std::string& name, uint8_t type, int32_t seq) {
        // Without a version word the message starts with the name's length, for example 00 00 00
        // 10 for the 16 letters of getCurrentUserId.
        return str(name).i8(type).i32(seq);
    }
    // Keeps the first bytes of what has been built so far. The count must not exceed the present
    // size, as resize would then add zero bytes instead of cutting.
    Bytes& cut(size_t keep) {
        data_.resize(keep);
        return *this;
    }
    const std::string& data() const { return data_; }

private:
    // The highest byte goes first: with a width of 2 the shifts are 8 and 0, so 0x1234 is written
    // as 12 34.
    Bytes& bigEndian(uint64_t v, int width) {
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
            data_.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
        return *this;
    }
    std::string data_;
};

// The arguments are passed as bare fields, since the stop that closes their structure is added
// here. A stop inside args would end the structure early and leave a stray byte before the next
// request.
Bytes call(const std::string& name, int32_t seq, const Bytes& args) {
    return Bytes().strictHeader(name, kCall, seq).add(args).stop();
}
// No fields at all, so the call consists of its header and a single stop byte.
Bytes noArgs() { return Bytes(); }

// The result structure is closed here too, so success holds just the field with id 0 that carries
// the return value.
Bytes reply(const std::string& name, int32_t seq, const Bytes& success) {
    return Bytes().strictHeader(name, kReply, seq).add(success).stop();
}

// The body is a structure with the text in field 1 and the type in field 2, in the order in which
// the library writes them, because the tests compare bytes.
Bytes applicationException(const std::string& name, int32_t seq, int32_t type,
                           const std::string& text) {
    return Bytes().strictHeader(name, kException, seq).strField(1, text).i32Field(2, type).stop();
}

// A File_Node as the handler leaves it: each field is written although it holds its default. It
// ends with its own stop, because it is nested in field 0 of the reply, whose outer structure
// reply() closes separately.
Bytes emptyFileNode() {
    return Bytes()
        .i64Field(1, 0)
        .i64Field(2, 0)
        .strField(3, "")
        .i32Field(4, 0)
        .i64Field(5, 0)
        .i64Field(6, 0)
        .i64Field(7, 0)
        .i32Field(8, 0)
        .i32Field(9, 0)
        .stop();
}

// Answers every method with the service's failure value and records each call with its
// arguments as text; the method named in throwFrom throws instead.
class RecordingHandler : public ThriftServiceIf {
public:
    // Grows across requests and connections, as the handler lives as long as the fixture. Tests
    // that loop over cases clear it before they compare.
    std::vector<std::string> calls;
    // Empty by default, which matches no method name, so nothing throws unless a test asks for it.
    std::string throwFrom;

    // Unlike most integer defaults, 4 is not zero, so a reply that lost the handler's answer
    // cannot pass for the right one.
    int32_t getServiceStatus() override { return record(4, "getServiceStatus"); }
    int64_t getCurrentUserId() override { return record(-1, "getCurrentUserId"); }
    // Results that are not plain values come back through the first parameter. It is left
    // untouched, so the reply carries an empty list, and the 0 given to record is dropped.
    void listRemoteDir(std::vector<File_Node>&, const int64_t fileId, const int64_t userId,
                       const int32_t userType) override {
        record(0, "listRemoteDir", fileId, userId, userType);
    }
    void listLocalDir(std::vector<File_Node>&, const std::string& localPath) override {
        record(0, "listLocalDir", localPath);
    }
    void GetPathName(std::string&, const int64_t fileId) override {
        record(0, "GetPathName", fileId);
    }
    int32_t upload(const std::string& localPath, const int64_t remoteParentId, const int64_t userId,
                   const int32_t userType, const std::string& group) override {
        return record(-1000, "upload", localPath, remoteParentId, userId, userType, group);
    }
    void getTask(TransTask_RootNode&, const std::string& group) override {
        record(0, "getTask", group);
    }
    int32_t pauseTask(const std::string& group) override {
        return record(-1000, "pauseTask", group);
    }
    int32_t delTask(const std::string& group) override { return record(-1000, "delTask", group); }
    int32_t resumeTask(const std::string& group) override {
        return record(-1000, "resumeTask", group);
    }
    int32_t isTaskExist(const std::string& group) override {
        return record(-1000, "isTaskExist", group);
    }
    void createShareLink(std::string&, const int64_t fileId) override {
        record(0, "createShareLink", fileId);
    }
    int32_t addNotify(const int64_t handle) override { return record(-1000, "addNotify", handle); }
    int32_t removeNotify(const int64_t handle) override {
        return record(-1000, "removeNotify", handle);
    }
    void listTeamspace(std::vector<TeamSpace_Node>&) override { record(0, "listTeamspace"); }
    int32_t sendMessage(const int32_t type, const std::string& msg1, const std::string& msg2,
                        const std::string& msg3, const std::string& msg4,
                        const std::string& msg5) override {
        return record(-1000, "sendMessage", type, msg1, msg2, msg3, msg4, msg5);
    }
    void getNewName(std::string&, const int64_t userId, const int32_t userType,
                    const int64_t parentId, const std::string& defaultName) override {
        record(0, "getNewName", userId, userType, parentId, defaultName);
    }
    void createFolder(File_Node&, const int64_t userId, const int32_t userType,
                      const int64_t parentId, const std::string& name) override {
        record(0, "createFolder", userId, userType, parentId, name);
    }
    void createFolderNoSync(File_Node&, const int64_t userId, const int32_t userType,
                            const int64_t parentId, const std::string& name,
                            const int32_t extraType) override {
        record(0, "createFolderNoSync", userId, userType, parentId, name, extraType);
    }
    int32_t renameFolder(const int64_t userId, const int32_t userType, const int64_t fileId,
                         const std::string& name) override {
        return record(-1000, "renameFolder", userId, userType, fileId, name);
    }
    int32_t uploadOutlook(const std::string& localPath, const int64_t remoteParentId,
                          const std::string& group) override {
        return record(-1000, "uploadOutlook", localPath, remoteParentId, group);
    }
    int32_t uploadOffice(const std::string& localPath, const int64_t remoteParentId,
                         const std::string& group) override {
        return record(-1000, "uploadOffice", localPath, remoteParentId, group);
    }
    // The literal false makes record return a bool, so the answer is not converted from a number.
    bool needAddFullBackup(const std::string& strPath) override {
        return record(false, "needAddFullBackup", strPath);
    }
    int32_t addFullBackup(const std::string& strPath) override {
        return record(-1000, "addFullBackup", strPath);
    }

private:
    // Result is deduced from the first argument, so an int literal gives int and the method's
    // return statement widens it where needed, as for getCurrentUserId.
    template <typename Result, typename... Args>
    Result record(Result answer, const std::string& method, const Args&... args) {
        // Elements of a braced list are evaluated from left to right, so the parts keep the
        // argument order. A method without arguments gives an empty vector and the text ends in
        // "()".
        const std::vector<std::string> parts{describe(args)...};
        std::ostringstream text;
        text << method << "(";
        // The comma goes before each part but the first: three numbers read (7,5,2).
        for (size_t i = 0; i < parts.size(); ++i) text << (i ? "," : "") << parts[i];
        text << ")";
        // Recorded before the possible throw, so a call that fails still shows up in calls.
        calls.push_back(text.str());
        // The text is what the exception reply must carry back to the client.
        if (method == throwFrom) throw std::runtime_error("cloud unreachable");
        return answer;
    }
    // The quotes keep an empty string visible: a missing group is recorded as "" and not as
    // nothing.
    static std::string describe(const std::string& s) { return "\"" + s + "\""; }
    // An int32_t is widened to this overload, so the recorded text does not show which width the
    // argument had.
    static std::string describe(int64_t v) { return std::to_string(v); }
};

// Thrift's output hook is a plain function pointer and cannot carry a fixture, so the captured
// text lives at namespace scope and SetUp empties it for each test.
std::string g_diagnostics;
void captureDiagnostic(const char* message) { g_diagnostics += message; }

// One connection of the server: buffered transports over memory, the service's protocol.
class ThriftProcessorTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_diagnostics.clear();
        apache::thrift::GlobalOutput.setOutputFunction(captureDiagnostic);
    }
    void TearDown() override {
        // GlobalOutput belongs to the whole process. Putting back the library's default function
        // keeps later tests in the same program from writing into g_diagnostics.
        apache::thrift::GlobalOutput.setOutputFunction(apache::thrift::TOutput::errorTimeWrapper);
    }

    // Starts a new connection: both buffers and protocols are replaced, while the handler and the
    // processor stay. sent() thus begins empty again, but handler_->calls does not.
    void connect(const Bytes& incoming) {
        auto& bytes = incoming.data();
        // COPY is needed because callers pass temporaries: the Bytes object is gone when connect's
        // statement ends, and processNext reads the request only after that. The const_cast merely
        // fits the constructor's non-const pointer.
        inputBuffer_ = std::make_shared<TMemoryBuffer>(
            reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())),
            static_cast<uint32_t>(bytes.size()), TMemoryBuffer::COPY);
        outputBuffer_ = std::make_shared<TMemoryBuffer>();
        auto factory = makeServiceProtocolFactory();
        // Reading and writing have separate protocols over separate buffers, so a reply can never
        // be read back as the next request.
        in_ = factory->getProtocol(std::make_shared<TBufferedTransport>(inputBuffer_));
        out_ = factory->getProtocol(std::make_shared<TBufferedTransport>(outputBuffer_));
    }

    // One request, as the server asks the processor for it.
    bool processNext() { return processor_.process(in_, out_, nullptr); }

    // What reached the socket side, so only flushed replies count.
    std::string sent() { return outputBuffer_->getBufferAsString(); }

    // Must be declared before processor_: members are initialised in the order of declaration, and
    // the processor is built from this pointer.
    std::shared_ptr<RecordingHandler> handler_ = std::make_shared<RecordingHandler>();
    ThriftServiceProcessor processor_{handler_};

private:
    std::shared_ptr<TMemoryBuffer> inputBuffer_;
    std::shared_ptr<TMemoryBuffer> outputBuffer_;
    std::shared_ptr<TProtocol> in_;
    std::shared_ptr<TProtocol> out_;
};

// Both requests are on one connection, so the second can be read only if the arguments of the
// unknown method were consumed up to their stop byte.
TEST_F(ThriftProcessorTest, UnknownMethodNameIsAnsweredAndTheConnectionGoesOn) {
    // The name is case-sensitive: only "GetPathName" is in the table.
    connect(Bytes()
                .add(call("getpathname", 21, Bytes().i64Field(1, 77)))
                .add(call("GetPathName", 22, Bytes().i64Field(1, 77))));

    ASSERT_TRUE(processNext());
    EXPECT_EQ(sent(), applicationException("getpathname", 21, kUnknownMethod,
                                           "Invalid method name: 'getpathname'")
                          .data());
    EXPECT_TRUE(handler_->calls.empty());

    ASSERT_TRUE(processNext());
    // The output buffer collects everything sent on the connection, so the expectation is the
    // first answer followed by the second.
    EXPECT_EQ(sent(), applicationException("getpathname", 21, kUnknownMethod,
                                           "Invalid method name: 'getpathname'")
                          .add(reply("GetPathName", 22, Bytes().strField(0, "")))
                          .data());
    EXPECT_EQ(handler_->calls, std::vector<std::string>{"GetPathName(77)"});
}

// Only calls and one-way calls reach the handler; any other type fails the request
// unanswered, which makes the server end the connection.
TEST_F(ThriftProcessorTest, OnlyCallMessagesReachTheHandler) {
    // The four defined types, then 0 and 5, the values just outside them.
    const uint8_t types[] = {kCall, kOneway, kReply, kException, 0, 5};
    for (uint8_t type : types) {
        // The cast prints a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(static_cast<int>(type));
        // One fixture serves all rounds, so the diagnostics and calls of the previous type must be
        // removed first.
        g_diagnostics.clear();
        handler_->calls.clear();
        connect(Bytes().strictHeader("getServiceStatus", type, 5).stop());

        const bool accepted = type == kCall || type == kOneway;
        // A wrong type makes process return false rather than throw, unlike the malformed requests
        // further down.
        EXPECT_EQ(processNext(), accepted);
        if (accepted) {
            EXPECT_EQ(handler_->calls, std::vector<std::string>{"getServiceStatus()"});
            EXPECT_EQ(g_diagnostics, "");
        } else {
            EXPECT_EQ(sent(), "");
            EXPECT_TRUE(handler_->calls.empty());
            EXPECT_EQ(g_diagnostics,
                      "received invalid message type " + std::to_string(type) + " from client");
        }
    }
}

// The expected bytes come from reply(), which writes a version word, so the answer's form does not
// follow that of the request.
TEST_F(ThriftProcessorTest, OldFormRequestHeaderIsAnsweredInStrictForm) {
    connect(Bytes().oldHeader("getCurrentUserId", kCall, 9).stop());

    ASSERT_TRUE(processNext());
    EXPECT_EQ(sent(), reply("getCurrentUserId", 9, Bytes().i64Field(0, -1)).data());
}

TEST_F(ThriftProcessorTest, HandlerExceptionIsAnsweredWithItsTextAndTheConnectionGoesOn) {
    // Only this method throws, so the next request on the same connection gets its normal answer.
    handler_->throwFrom = "listTeamspace";
    connect(
        Bytes().add(call("listTeamspace", 3, noArgs())).add(call("getServiceStatus", 4, noArgs())));

    // The processor turns the handler's exception into a reply of its own and still returns true,
    // which tells the server to keep the connection.
    ASSERT_TRUE(processNext());
    ASSERT_TRUE(processNext());
    EXPECT_EQ(sent(), applicationException("listTeamspace", 3, kUnknownError, "cloud unreachable")
                          .add(reply("getServiceStatus", 4, Bytes().i32Field(0, 4)))
                          .data());
}

// Every answer, failure values and empty results included, carries field 0 and echoes the
// sequence id, whatever it is.
TEST_F(ThriftProcessorTest, EveryReplyCarriesFieldZero) {
    struct Case {
        std::string method;
        int32_t seq;
        Bytes success;
    };
    // The sequence ids include a negative one, zero and the largest int32_t. The empty list is a
    // field header, the element type and a count, 0F 00 00 0C 00 00 00 00, and false is a single
    // zero byte. The methods that return through a parameter also answer in field 0.
    const Case cases[] = {
        {"getServiceStatus", 1, Bytes().i32Field(0, 4)},
        {"getCurrentUserId", -7, Bytes().i64Field(0, -1)},
        {"upload", 0x7FFFFFFF, Bytes().i32Field(0, -1000)},
        {"addFullBackup", 0, Bytes().i32Field(0, -1000)},
        {"needAddFullBackup", 2, Bytes().field(kBool, 0).i8(0)},
        {"GetPathName", 3, Bytes().strField(0, "")},
        {"listRemoteDir", 4, Bytes().field(kList, 0).i8(kStruct).i32(0)},
        {"listTeamspace", 5, Bytes().field(kList, 0).i8(kStruct).i32(0)},
        {"createFolder", 6, Bytes().field(kStruct, 0).add(emptyFileNode())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // No arguments are sent, so the handler runs on defaults; its answers do not depend on
        // them. The new connection leaves only this reply in sent().
        connect(call(c.method, c.seq, noArgs()));

        ASSERT_TRUE(processNext());
        EXPECT_EQ(sent(), reply(c.method, c.seq, c.success).data());
    }
}

// Arguments are matched by field id and type; anything else is skipped and an absent
// argument keeps its default.
TEST_F(ThriftProcessorTest, ArgumentsOfWrongTypeOrUnknownIdAreSkipped) {
    struct Case {
        const char* what;
        std::string method;
        Bytes args;
        std::string seen;
    };
    // For fileId as i32, field 1 arrives with type 8 where 10 is expected: its four bytes are
    // skipped, fileId stays 0, and fields 2 and 3 are still read in place. In the nested case the
    // skip must go through the list's strings and the inner structure with its own stop, or field
    // 3 after them would be lost.
    const Case cases[] = {
        {"all in place", "listRemoteDir", Bytes().i64Field(1, 7).i64Field(2, 5).i32Field(3, 2),
         "listRemoteDir(7,5,2)"},
        {"fileId as i32", "listRemoteDir", Bytes().i32Field(1, 7).i64Field(2, 5).i32Field(3, 2),
         "listRemoteDir(0,5,2)"},
        {"fields in another order", "listRemoteDir",
         Bytes().i32Field(3, 2).i64Field(1, 7).i64Field(2, 5), "listRemoteDir(7,5,2)"},
        {"group missing", "upload",
         Bytes().strField(1, "C:\\doc\\a.docx").i64Field(2, 10).i64Field(3, 5).i32Field(4, 1),
         "upload(\"C:\\doc\\a.docx\",10,5,1,\"\")"},
        {"unknown ids with nested values", "uploadOffice",
         Bytes()
             .field(kList, 9)
             .i8(kString)
             .i32(2)
             .str("x")
             .str("yy")
             .field(kStruct, 8)
             .i64Field(1, 3)
             .strField(2, "z")
             .stop()
             .strField(3, "{g}"),
         "uploadOffice(\"\",0,\"{g}\")"},
        {"arguments to a method without any", "getServiceStatus",
         Bytes().i32Field(1, 3).strField(2, "extra"), "getServiceStatus()"},
        {"UTF-8 passed through unchanged", "createFolder",
         Bytes().i64Field(1, 1).i32Field(2, 0).i64Field(3, 0).strField(4,
                                                                       "\xE6\x96\x87\xE4\xBB\xB6"),
         "createFolder(1,0,0,\"\xE6\x96\x87\xE4\xBB\xB6\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handler_->calls.clear();
        connect(call(c.method, 1, c.args));

        ASSERT_TRUE(processNext());
        // Compared with a vector of one element, so a second call of the handler would fail too.
        EXPECT_EQ(handler_->calls, std::vector<std::string>{c.seen});
        // Skipped arguments are no error for the client: the call is still answered.
        EXPECT_NE(sent(), "");
    }
}

// A request that cannot be read raises the protocol's or the transport's error, which
// makes the server end the connection; nothing is answered and the handler is not called.
TEST_F(ThriftProcessorTest, MalformedRequestIsNotAnswered) {
    // EXPECT_THROW needs its exception type at compile time, so the table carries a tag and the
    // loop picks the matching check.
    enum Fault { kProtocolFault, kTransportFault };
    struct Case {
        const char* what;
        Bytes request;
        Fault fault;
    };
    // A value that is wrong in itself, such as a version or a negative length, is a protocol
    // fault; bytes that run out are a transport fault. Cutting the header to 8 bytes leaves the
    // version word and the name length 7 with no name after them. The string of length 1000 is
    // followed by just the stop byte.
    const Case cases[] = {
        {"bad version word", Bytes().i32(static_cast<int32_t>(0x80020001u)).str("getTask").i32(1),
         kProtocolFault},
        {"negative name length", Bytes().i32(static_cast<int32_t>(0x80010001u)).i32(-3).i32(1),
         kProtocolFault},
        {"negative argument length", call("getTask", 1, Bytes().field(kString, 1).i32(-5)),
         kProtocolFault},
        {"header cut in the name", Bytes().strictHeader("getTask", kCall, 1).cut(8),
         kTransportFault},
        {"arguments without their stop", Bytes().strictHeader("getTask", kCall, 1).strField(1, "g"),
         kTransportFault},
        {"string longer than the message", call("getTask", 1, Bytes().field(kString, 1).i32(1000)),
         kTransportFault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls are not cleared between the cases, since the list has to stay empty through all of
        // them.
        connect(c.request);

        if (c.fault == kProtocolFault) {
            EXPECT_THROW(processNext(), TProtocolException);
        } else {
            EXPECT_THROW(processNext(), TTransportException);
        }
        // Nothing may have been flushed before the error, not even the start of a reply.
        EXPECT_EQ(sent(), "");
        EXPECT_TRUE(handler_->calls.empty());
    }
}

TEST_F(ThriftProcessorTest, EveryServiceMethodNameReachesItsHandlerMethod) {
    // Calling each name once and reading the recorded order shows all 24 are dispatched to
    // the handler method of the same name.
    const std::vector<std::string> names = {"getServiceStatus",
                                            "getCurrentUserId",
                                            "listRemoteDir",
                                            "listLocalDir",
                                            "GetPathName",
                                            "upload",
                                            "getTask",
                                            "pauseTask",
                                            "delTask",
                                            "resumeTask",
                                            "isTaskExist",
                                            "createShareLink",
                                            "addNotify",
                                            "removeNotify",
                                            "listTeamspace",
                                            "sendMessage",
                                            "getNewName",
                                            "createFolder",
                                            "createFolderNoSync",
                                            "renameFolder",
                                            "uploadOutlook",
                                            "uploadOffice",
                                            "needAddFullBackup",
                                            "addFullBackup"};
    // All requests go into one buffer, so each method must consume exactly its own message for the
    // next name to be read correctly.
    Bytes requests;
    for (size_t i = 0; i < names.size(); ++i) {
        // With no arguments sent, each method is called with defaults, which is enough to see
        // where it was dispatched.
        requests.add(call(names[i], static_cast<int32_t>(i), noArgs()));
    }
    connect(requests);

    std::vector<std::string> dispatched;
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(processNext());
        const std::string& last = handler_->calls.back();
        // Drops the argument text, so listRemoteDir(0,0,0) is compared as listRemoteDir.
        dispatched.push_back(last.substr(0, last.find('(')));
    }
    // Comparing the whole lists checks the order as well, so two methods swapped in the dispatch
    // table would be noticed.
    EXPECT_EQ(dispatched, names);
}

}  // namespace
