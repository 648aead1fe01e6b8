#pragma once
// The page managers of the main window, as the dispatcher and the command table reach
// them. Null until created (start-up) and again once deleted (shut-down).
namespace Orvane {

class LeftRegionMgr;
class MyFileMgr;
class Share2MeMgr;
class TransTaskMgr;
class MyShareMgr;
class TeamSpaceMgr;
class MsgFrame;
class FullBackUpMgr;

struct ShellPages {
    LeftRegionMgr* leftRegion = nullptr;
    MyFileMgr* myFile = nullptr;
    Share2MeMgr* share2Me = nullptr;
    TransTaskMgr* transTask = nullptr;
    MyShareMgr* myShare = nullptr;
    TeamSpaceMgr* teamSpace = nullptr;
    MsgFrame* msgFrame = nullptr;
    FullBackUpMgr* fullBackup = nullptr;

    // Every page the dispatcher needs (all but the message centre) exists.
    bool routable() const {
        return leftRegion && myFile && share2Me && transTask && myShare && teamSpace && fullBackup;
    }
};

}  // namespace Orvane
