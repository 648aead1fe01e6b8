#pragma once
// Stashwell's message listener: a background thread that polls the message feed of the
// signed-in user while it runs. One listener per context (getInstance). start and stop may
// be called from any thread; stop waits until the thread has ended.
//
// The default feed announces each new message of the signed-in user as NotifyCommand 300
// through the context's NotifyMgr: p0 the kind (decimal), p1 the sender's name, p2 the
// node's name (the title for an announcement), p3 the node type ("1" file, "0" folder),
// p4 the team space's or group's name, p5 the new role name, p6 the message id.
#include <chrono>
#include <memory>

class UserContext;

// Where new messages come from; polled on the listener's thread.
class MessageFeed {
public:
    virtual ~MessageFeed() = default;
    virtual void poll(UserContext* ctx) = 0;
};

// The feed of the signed-in user's messages in the embedded cloud. Its first poll only
// notes the newest message; every later poll announces what arrived since. Not shared
// between threads.
std::shared_ptr<MessageFeed> createMessageFeed();

class MsgListener {
public:
    static MsgListener* getInstance(UserContext* ctx);
    // Stops and frees every listener.
    static void releaseInstances();

    virtual ~MsgListener() = default;

    // Starts the thread; 0 when it runs (also when it already ran), -1 when it could not
    // be started.
    virtual int start() = 0;
    // Ends the thread and waits for it; 0. A stopped listener may be started again.
    virtual int stop() = 0;
    virtual bool isRunning() const = 0;

    // The feed to poll (createMessageFeed by default) and the pause between polls (30 s);
    // the feed is first polled as soon as the thread starts, and again at once when the
    // interval changes.
    virtual void setFeed(std::shared_ptr<MessageFeed> feed) = 0;
    virtual void setPollInterval(std::chrono::milliseconds interval) = 0;
};
