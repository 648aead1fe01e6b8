#include "service/ThriftServiceInstance.h"

#include <thrift/TProcessor.h>

#include <boost/thread/thread.hpp>
#include <condition_variable>
#include <mutex>

#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "service/AddressServerSocket.h"
#include "service/BoundedBufferedTransport.h"
#include "service/PeerCredentials.h"
#include "service/ServicePortRendezvous.h"
#include "service/ServiceProtocol.h"
#include "service/ServiceServer.h"

using apache::thrift::TException;
using apache::thrift::TProcessor;

namespace {

constexpr char kModule[] = "UserInfoMgr";
constexpr char kStartFunction[] = "ThriftServiceInstance::startServiceImpl";
constexpr char kStopFunction[] = "ThriftServiceInstance::stopService";

void startLog() {
    const std::wstring folder = getDataFolderPath();
    CLogAssist::InitFileLog(wideToAnsi(folder + L"\\log4cpp.conf"),
                            wideToAnsi(folder + L"\\OrvaneCourivo.log"));
}

class ThriftServiceInstanceImpl : public ThriftServiceInstance {
public:
    explicit ThriftServiceInstanceImpl(ThriftServiceOptions options)
        : options_(std::move(options)) {
        if (!options_.drawPort) options_.drawPort = &ServicePortRendezvous::drawPort;
    }

    ~ThriftServiceInstanceImpl() override {
        std::lock_guard<std::mutex> calls(callMutex_);
        stopServer(requestStop());
        joinServiceThread();
        if (started_ && options_.manageLog) CLogAssist::UnInitFileLog();
    }

    int startService() override;
    int stopService() override;
    int waitUntilServing(std::chrono::milliseconds timeout) override;
    bool waitUntilServiceThreadEnds(std::chrono::milliseconds timeout) override;

private:
    int startServiceImpl();
    int serveOnPort(int port);
    std::shared_ptr<ServiceServer> buildServer(int port);
    // False when a stop came during the pause.
    bool pauseBeforeNextTry();
    bool stopRequested();
    // Marks the stop and takes the server to stop, if one is stored.
    std::shared_ptr<ServiceServer> requestStop();
    int stopServer(const std::shared_ptr<ServiceServer>& server);
    void joinServiceThread();
    void serviceThreadEnded();

    ThriftServiceOptions options_;

    std::mutex callMutex_;  // serialises startService, stopService and the destructor
    boost::thread thread_;
    bool started_ = false;

    std::mutex mutex_;  // guards what the service thread and the callers share
    std::condition_variable changed_;
    bool stopRequested_ = false;
    bool threadEnded_ = true;
    int servingPort_ = 0;
    std::shared_ptr<ServiceServer> server_;
};

int ThriftServiceInstanceImpl::startService() {
    std::lock_guard<std::mutex> calls(callMutex_);
    if (started_) return -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopRequested_ = false;
        threadEnded_ = false;
        servingPort_ = 0;
        server_.reset();
    }
    if (options_.manageLog) startLog();
    try {
        thread_ = boost::thread([this] { startServiceImpl(); });
    } catch (const boost::thread_resource_error&) {
        serviceThreadEnded();
        if (options_.manageLog) CLogAssist::UnInitFileLog();
        return -1;
    }
    started_ = true;
    return 0;
}

int ThriftServiceInstanceImpl::startServiceImpl() {
    int result = 0;
    for (int attempt = 0; attempt < ThriftServiceOptions::kTries && !stopRequested(); ++attempt) {
        const int port = options_.drawPort();
        const LSTATUS published = ServicePortRendezvous::publish(port);
        if (published != ERROR_SUCCESS) {
            CLogAssist::WriteLog(kStartFunction, __LINE__, kModule, LOG_ERROR,
                                 static_cast<int>(published), "set port %d to regist failed.",
                                 port);
            result = static_cast<int>(published);
            if (!pauseBeforeNextTry()) break;
            continue;
        }
        try {
            result = serveOnPort(port);
            break;
        } catch (const TException& e) {
            CLogAssist::WriteLog(kStartFunction, __LINE__, kModule, LOG_ERROR, -1, "%s", e.what());
            result = -1;
        } catch (const std::exception& e) {
            // Not Thrift's (no thread for the workers, no memory): leaving the thread with it
            // would end the desktop program, so it counts as a failed try like the others.
            CLogAssist::WriteLog(kStartFunction, __LINE__, kModule, LOG_ERROR, -1, "%s", e.what());
            result = -1;
        }
    }
    serviceThreadEnded();
    return result;
}

int ThriftServiceInstanceImpl::serveOnPort(int port) {
    std::shared_ptr<ServiceServer> server = buildServer(port);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopRequested_) return 0;
        server_ = server;
    }
    server->serve();
    return 0;
}

std::shared_ptr<ServiceServer> ThriftServiceInstanceImpl::buildServer(int port) {
    std::shared_ptr<TProcessor> processor = options_.makeProcessor();
    auto socket =
        std::make_shared<AddressServerSocket>(formatString("127.0.0.1:%d", port), &isSameUserPeer);
    // Reads wait for bytes the gate has seen, so this bounds only a stalled kernel.
    socket->setRecvTimeout(options_.requestTimeoutMs);
    ServiceServerOptions serverOptions;
    serverOptions.workers = ThriftServiceOptions::kWorkers;
    serverOptions.requestTimeout = std::chrono::milliseconds(options_.requestTimeoutMs);
    serverOptions.maxMessageSize = options_.maxMessageSize;
    serverOptions.maxConnections = options_.maxConnections;
    serverOptions.listening = [this, port] {
        std::lock_guard<std::mutex> lock(mutex_);
        servingPort_ = port;
        changed_.notify_all();
    };
    return ServiceServer::create(processor, socket, makeServiceProtocolFactory(),
                                 std::move(serverOptions));
}

bool ThriftServiceInstanceImpl::pauseBeforeNextTry() {
    std::unique_lock<std::mutex> lock(mutex_);
    return !changed_.wait_for(lock, options_.retryPause, [this] { return stopRequested_; });
}

bool ThriftServiceInstanceImpl::stopRequested() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopRequested_;
}

void ThriftServiceInstanceImpl::serviceThreadEnded() {
    std::lock_guard<std::mutex> lock(mutex_);
    threadEnded_ = true;
    servingPort_ = 0;
    changed_.notify_all();
}

int ThriftServiceInstanceImpl::stopService() {
    std::lock_guard<std::mutex> calls(callMutex_);
    const int result = stopServer(requestStop());
    joinServiceThread();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        server_.reset();
    }
    if (started_ && options_.manageLog) CLogAssist::UnInitFileLog();
    started_ = false;
    return result;
}

std::shared_ptr<ServiceServer> ThriftServiceInstanceImpl::requestStop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopRequested_ = true;
    changed_.notify_all();
    return server_;
}

int ThriftServiceInstanceImpl::stopServer(const std::shared_ptr<ServiceServer>& server) {
    if (!server) return 0;
    try {
        CLogAssist::WriteLog(kStopFunction, __LINE__, kModule, LOG_EVENT, 0, "%s",
                             "stop thrift server in.");
        server->stop();
        CLogAssist::WriteLog(kStopFunction, __LINE__, kModule, LOG_EVENT, 0, "%s",
                             "stop thrift server exit.");
    } catch (const TException& e) {
        CLogAssist::WriteLog(kStopFunction, __LINE__, kModule, LOG_ERROR, -1, "%s", e.what());
        return -1;
    }
    return 0;
}

void ThriftServiceInstanceImpl::joinServiceThread() {
    if (!thread_.joinable()) return;
    if (thread_.get_id() == boost::this_thread::get_id()) {
        CLogAssist::WriteLog(kStopFunction, __LINE__, kModule, LOG_ERROR, -1, "%s",
                             "boost thread: trying joining itself");
        return;
    }
    thread_.join();
}

int ThriftServiceInstanceImpl::waitUntilServing(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, timeout, [this] { return servingPort_ != 0 || threadEnded_; });
    return servingPort_;
}

bool ThriftServiceInstanceImpl::waitUntilServiceThreadEnds(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return threadEnded_; });
}

}  // namespace

std::shared_ptr<ThriftServiceInstance> ThriftServiceInstance::create(ThriftServiceOptions options) {
    return std::make_shared<ThriftServiceInstanceImpl>(std::move(options));
}

ThriftServiceInstance::~ThriftServiceInstance() = default;
