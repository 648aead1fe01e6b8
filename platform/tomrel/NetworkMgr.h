#pragma once
// Lends out REST clients. The REST library registers its client provider when it is
// loaded; without one, no client is handed out. Thread-safe.
class RestClient;
class UserContext;

// Makes and frees the clients of the REST library.
class RestClientProvider {
public:
    virtual ~RestClientProvider() = default;
    virtual RestClient* createClient(UserContext* ctx) = 0;
    virtual void destroyClient(RestClient* client) = 0;
};

class NetworkMgr {
public:
    // Installs (or with null removes) the process's provider; not owned.
    static void setRestClientProvider(RestClientProvider* provider);

    virtual ~NetworkMgr() = default;

    // A client for this context, or null (and *result non-zero when result is not null)
    // when none can be made. Every client handed out is given back once.
    virtual RestClient* acquireRestClient(int* result) = 0;
    virtual void releaseRestClient(RestClient* client) = 0;
};
