#pragma once
// The upload feeder: while a run is going, one thread walks the volumes over and over and
// hands every pending node of each volume's node database to the per-file executor, which
// makes the remote folders and queues the uploads in the transfer group "vaultine_group".
// The first feeder thread of the process sets that group up; a restart puts failed items
// back to be uploaded. The thread ends when the task is no longer running.
//
// It never spins: a node the executor leaves pending as it was is left for the next pass,
// a pass that changes nothing waits longer before the next one, and a node that comes
// back unchanged kMaxSubmitAttempts times is stored as failed (kSubmitFailed), so the run
// can end with failures. start and stop may come from any thread; one feeder at a time.
#include <functional>

#include "backup/storage/VaultineNodeRecords.h"

class UserContext;
class VaultineLocalDb;

// Carries out the pending operations of one node and stores the outcome in db (the
// per-file executor's backup).
using VaultineNodeExecutor = std::function<int(VaultineLocalDb* db, VaultineLocalNode& node)>;
// The engine's live task state (a VaultineTaskStatus), read without creating an engine.
using VaultineTaskStateReader = std::function<int()>;
// Waits ms milliseconds; an interruption point of the calling thread.
using VaultineFeederWait = std::function<void(unsigned ms)>;

class VaultineProcess {
public:
    enum : int {
        kSubmitFailed = -9410,   // error_code of a node the executor never took on
        kMaxSubmitAttempts = 3,  // passes a node may come back unchanged before it fails
        kFilterWaitMs = 500,     // between reads of the task row
        kPassWaitMs = 100,       // between passes that moved something
        kIdlePassWaitMs = 1000,  // after a pass in which nodes only came back unchanged
    };

    virtual ~VaultineProcess() = default;

    // Interrupts the feeder thread; noWait leaves it winding down (the next start waits for
    // it). Always 0.
    virtual int stop(bool noWait) = 0;
    // Starts the feeder thread unless one runs; restart puts failed items back to be
    // uploaded first. Always 0.
    virtual int start(bool restart) = 0;
    // A feeder thread was started and has not ended.
    virtual bool isRunning() = 0;
};

// Without an executor the feeder makes and owns the per-file executor of ctx
// (createLocalFile); without a wait it sleeps for real (an interruption point).
VaultineProcess* createProcess(UserContext* ctx, VaultineNodeExecutor executor,
                               VaultineTaskStateReader taskState,
                               VaultineFeederWait wait = nullptr);
