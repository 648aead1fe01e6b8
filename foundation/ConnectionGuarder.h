#pragma once
// A scoped lease of a REST client from a user context's network manager: the client lent
// before the guard was made is handed back exactly once, when the guard goes out of scope,
// also when the code in between throws. Used by the thread that took the lease; never
// copied or stored.
class RestClient;
class UserContext;

class ConnectionGuarder {
public:
    // Guards a client the caller has already acquired (may be null: nothing to hand back).
    ConnectionGuarder(UserContext* ctx, RestClient* client);
    // Acquires a client from the context's network manager and guards it.
    explicit ConnectionGuarder(UserContext* ctx);
    virtual ~ConnectionGuarder();

    ConnectionGuarder(const ConnectionGuarder&) = delete;
    ConnectionGuarder& operator=(const ConnectionGuarder&) = delete;

    // The lent client; when none was lent, a client whose every call fails as "no
    // connection" without reaching a service. Never null.
    RestClient* client() const;
    bool hasClient() const { return client_ != nullptr; }

private:
    UserContext* ctx_;
    RestClient* client_;
};
