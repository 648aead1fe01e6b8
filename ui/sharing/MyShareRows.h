#pragma once
// Filling the rows and tiles of the my-shares page from their items, and a row's late
// thumbnail. Interface thread only.
#include <string>

#include "foundation/FileRecords.h"

namespace Orvane {

class CMyShareElementUI;
class MySharePageServices;

// The node the share dialogs take for an item (no user context).
UIFileNode myShareFileNode(const MyShareNode& node);
// Copies the item into the element and builds its share-dialog node.
void setMyShareNode(CMyShareElementUI& element, const MyShareNode& node);
void fillMyShareListItem(CMyShareElementUI& element, MySharePageServices& services);
void fillMyShareTileItem(CMyShareElementUI& element, MySharePageServices& services);
// True when the row awaited exactly this thumbnail and now shows it.
bool updateMyShareThumbnail(CMyShareElementUI& element, MySharePageServices& services, const std::string& key);

}  // namespace Orvane
