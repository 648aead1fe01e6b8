#pragma once
// Lists the items (files) of a newly queued task: a single file, or every file below a
// local folder (upload; the cloud folders are made on the way) or a cloud folder (download;
// the local folders are made on the way). What cannot be reached becomes a failed item, so
// it shows in the task's error list. Cloud names are checked before they name a local file.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/cloud/TaskTable.h"

namespace tomrel {

// Receives the items found so far (they may be moved from); false stops the listing.
using PublishItems = std::function<bool(std::vector<cloud::ItemRow>& items)>;

// Hands the items to `publish` `batch` at a time as they are found, the rest at the end;
// false when `publish` stopped the listing.
bool expandTransferTask(std::shared_ptr<cloud::CloudStore> store, int64_t accountId,
                        const cloud::TaskRow& task, size_t batch, const PublishItems& publish);

}  // namespace tomrel
