#pragma once
// The folder a caller chose in the cloud folder picker. Each of the picker's callers that
// keeps its choice (the message centre, the team spaces page, the my-files operations) has
// a process-wide list holding its last single choice, filled by its selection callback.
// Interface thread only, like the picker.
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/CommonFileDialogNotify.h"

namespace Orvane {

enum class PickedFolderOwner { MessageCentre, TeamSpaces, MyFiles };

// The owner's list: empty, or the last single choice.
CommonFileDialogItemList& pickedFolders(PickedFolderOwner owner);

// The selection callback: with exactly one item in the result the owner's list becomes
// that item; with any other count it keeps what it held.
void storePickedFolder(PickedFolderOwner owner, const CommonFileDialogItemList& result);

// Runs the picker modally (showModal's button mode) with the owner's callback, the owner's
// list cleared first, so that a choice made at an earlier showing is never taken for this
// one. chosen: the folder chosen when the user confirmed, else null. The destination's node
// id is in its item data (MyFileCommonFileDialogNotify::itemData). Returns showModal's
// result (CommonFileDialog::kResultConfirmed, kResultCancel or kResultNoWindow).
int pickFolder(CommonFileDialog& picker, PickedFolderOwner owner, int buttonMode, CommonFileDialogItemPtr& chosen);

}  // namespace Orvane
