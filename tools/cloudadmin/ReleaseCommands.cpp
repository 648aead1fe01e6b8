// orvane-cloud-admin commands for what the cloud publishes to every user:
//   publish-update UPDATE_FILE PACKAGE [--key KEY.pem] [--name NAME]   (host paths; the
//       update file is UTF-8 with [VERSION] "Version" of digits and dots; KEY.pem an Ed25519
//       signing key, else the cloud's own; NAME defaults to the package's file name) - the
//       client update that RestClient::getUpdateInfo offers, its [VERSION] section given
//       the package's "PackageDigest" and "PackageSignature", which clients check with the
//       public key the command prints
//   update-key - the public key of the cloud's own signing key, which clients keep as their
//       setting "UpdatePublicKey"; the key is made on first use, private to the cloud folder
//   withdraw-update | show-update
//   announce [--from NAME] [TITLE]   (TITLE, else all of standard input) - a system
//       announcement in every account's messages
//   list-mail [--to ADDRESS]   the mail outbox, oldest first; access codes are never shown
#include <filesystem>
#include <sstream>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "foundation/StrUtil.h"
#include "foundation/TimeText.h"
#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/cloud/MailOutbox.h"
#include "platform/tomrel/cloud/MessageTable.h"
#include "platform/wirenta/CloudUpdate.h"
#include "platform/wirenta/PackageSignature.h"
#include "platform/wirenta/RestClient.h"
#include "platform/win32/Registry.h"
#include "tools/cloudadmin/AdminCommand.h"
#include "tools/cloudadmin/CloudAdmin.h"

namespace cloudadmin {
namespace {

using tomrel::cloud::CloudStore;

constexpr char kDefaultSender[] = "Administrator";

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// False for anything but a readable file (a folder would make the stream throw).
bool readHostFile(const std::string& path, std::string& text) {
    if (!isRegularFile(path)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    const size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

bool equalsIgnoringCase(const std::string& a, const char* b) {
    return lowerCase(a) == lowerCase(b);
}

// [VERSION] "Version" of an update file, which clients compare with their own: digits and
// dots only. Empty when there is none such.
std::string clientVersionOf(const std::string& updateText) {
    std::istringstream lines(updateText);
    std::string line;
    bool inVersion = false;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        if (!line.empty() && line[0] == '[') {
            inVersion = equalsIgnoringCase(line, "[VERSION]");
            continue;
        }
        const size_t equals = line.find('=');
        if (!inVersion || equals == std::string::npos ||
            !equalsIgnoringCase(trimmed(line.substr(0, equals)), "Version")) {
            continue;
        }
        const std::string version = trimmed(line.substr(equals + 1));
        const bool digitsAndDots = version.find_first_not_of("0123456789.") == std::string::npos;
        return digitsAndDots ? version : std::string();
    }
    return std::string();
}

// The caller keeps the store; the tables only borrow it.
std::shared_ptr<CloudStore> borrow(CloudStore& store) {
    return std::shared_ptr<CloudStore>(&store, [](CloudStore*) {});
}

// "yyyy-mm-dd hh:mm:ss" local time; "none" for 0.
std::string timeText(int kind, int64_t value) {
    if (value == 0) {
        return "none";
    }
    return wideToUtf8(formatTimeText(kind, static_cast<uint64_t>(value), 2052));
}

// The update file with the package's digest and signature first in its [VERSION] section
// (earlier such lines dropped), in the file's own line ending.
std::string signedUpdateText(const std::string& text, const std::string& digest, const std::string& signature) {
    const std::string ending = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::istringstream lines(text);
    std::string out, line;
    bool inserted = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string key = lowerCase(trimmed(line.substr(0, line.find('='))));
        if (line.find('=') != std::string::npos && (key == "packagedigest" || key == "packagesignature")) continue;
        out += line + ending;
        if (!inserted && equalsIgnoringCase(trimmed(line), "[VERSION]")) {
            out += "PackageDigest=" + digest + ending + "PackageSignature=" + signature + ending;
            inserted = true;
        }
    }
    return out;
}

// The cloud's own signing key (PEM), made on first use and readable by its owner only; the
// lock keeps two first uses from making two keys.
bool cloudSigningKey(CloudStore& store, std::string& pem) {
    const std::string path = store.folder() + "/update-signing.pem";
    win32::HostFileLock lock;
    if (lock.lock(store.folder() + "/update-signing.lock", true) != ERROR_SUCCESS) return false;
    bool exists = false;
    if (win32::readHostFile(path, pem, exists) != ERROR_SUCCESS) return false;
    if (exists) return !pem.empty();
    return generateSigningKey(pem) && win32::writeHostFileAtomically(path, pem, 0600) == ERROR_SUCCESS;
}

int publishUpdate(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    const std::string& updateFile = line.operands[0];
    const std::string& package = line.operands[1];
    std::string text;
    if (!readHostFile(updateFile, text) || text.empty()) {
        io.err << "cannot read the update file \"" << updateFile
               << "\": it must be a readable, non-empty file\n";
        return kExitFailure;
    }
    if (!isRegularFile(package)) {
        io.err << "cannot read the package \"" << package << "\": it must be a readable file\n";
        return kExitFailure;
    }
    const std::string version = clientVersionOf(text);
    if (version.empty()) {
        io.err << "the update file holds no [VERSION] Version of digits and dots\n";
        return kExitFailure;
    }
    std::string key, bytes, signature, publicKey;
    if (line.has("--key") ? !readHostFile(line.value("--key"), key) : !cloudSigningKey(store, key)) {
        io.err << (line.has("--key") ? "--key must name a readable Ed25519 private key\n"
                                     : "cannot read or make the cloud's signing key\n");
        return kExitFailure;
    }
    const std::string digest = readHostFile(package, bytes) ? packageDigestOf(bytes) : std::string();
    if (digest.empty() || !signPackageDigest(key, digest, signature) || !publicKeyOf(key, publicKey)) {
        io.err << "cannot sign the package: the key must be an Ed25519 private key in PEM form\n";
        return kExitFailure;
    }
    text = signedUpdateText(text, digest, signature);
    const std::string name = line.value("--name", baseName(package));
    PublishedUpdate published;
    const int result = CloudUpdate(borrow(store)).publish(text, name, package, published);
    if (result == kRestBadArgument) {
        io.err << "the update file must be UTF-8 text and \"" << name
               << "\" a plain package name (letters, digits, '.', '-', '_')\n";
        return kExitFailure;
    }
    if (result != kRestOk) {
        io.err << "cannot publish the package \"" << package << "\" " << codeText(result) << "\n";
        return kExitFailure;
    }
    io.out << "published " << published.package << " for version " << version << " ("
           << published.size << " bytes, sha256 " << published.digest << ")\n"
           << "signed: clients check it with the public key " << publicKey << "\n";
    return kExitOk;
}

int updateKey(CloudStore& store, const CommandLine&, CommandStreams& io) {
    std::string key, publicKey;
    if (!cloudSigningKey(store, key) || !publicKeyOf(key, publicKey)) {
        io.err << "cannot read or make the cloud's signing key\n";
        return kExitFailure;
    }
    io.out << publicKey << "\n";
    return kExitOk;
}

int withdrawUpdate(CloudStore& store, const CommandLine&, CommandStreams& io) {
    const int result = CloudUpdate(borrow(store)).withdraw();
    if (result == kRestNotFound) {
        io.err << "no update is published\n";
        return kExitFailure;
    }
    if (result != kRestOk) {
        io.err << "cannot withdraw the update " << codeText(result) << "\n";
        return kExitFailure;
    }
    io.out << "update withdrawn\n";
    return kExitOk;
}

int showUpdate(CloudStore& store, const CommandLine&, CommandStreams& io) {
    PublishedUpdate published;
    const int result = CloudUpdate(borrow(store)).describe(published);
    if (result == kRestNotFound) {
        io.out << "no update published\n";
        return kExitOk;
    }
    if (result != kRestOk) {
        io.err << "cannot read the update " << codeText(result) << "\n";
        return kExitFailure;
    }
    io.out << "package\t" << published.package << "\nsize\t" << published.size << "\nsha256\t"
           << published.digest << "\npublished\t"
           << timeText(TimeText::kUnixMilliseconds, published.published) << "\n"
           << published.content;
    if (!published.content.empty() && published.content.back() != '\n') {
        io.out << "\n";
    }
    return kExitOk;
}

std::string trimmedLineEnds(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

int announce(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    const std::string sender = line.value("--from", kDefaultSender);
    std::string title = line.operands.empty() ? std::string(std::istreambuf_iterator<char>(io.in),
                                                            std::istreambuf_iterator<char>())
                                              : line.operands[0];
    title = trimmedLineEnds(title);
    if (title.empty() || sender.empty()) {
        io.err << (title.empty() ? "the announcement is empty\n" : "the sender is empty\n");
        return kExitFailure;
    }
    int64_t id = -1;
    const int result = tomrel::cloud::postAnnouncement(store, sender, title, id);
    if (result != tomrel::cloud::kOk) {
        io.err << "cannot post the announcement " << codeText(result) << "\n";
        return kExitFailure;
    }
    io.out << "announcement " << id << " posted to every account\n";
    return kExitOk;
}

void printMail(const tomrel::cloud::OutboxMail& mail, std::ostream& out) {
    out << "mail " << mail.id << "\nqueued\t" << timeText(TimeText::kUnixMilliseconds, mail.created)
        << "\nfrom\t" << mail.senderName << " (id " << mail.senderId << ")\nto\t" << mail.recipient
        << "\nkind\t" << mail.kind << "\nfile\t" << mail.fileName << "\nlink\t"
        << mail.linkUrl
        // The code is the recipient's alone: the outbox tells only that the mail carries one.
        << "\naccess code\t" << (mail.accessCode.empty() ? "none" : "included") << "\nvalid from\t"
        << timeText(TimeText::kFileTime, mail.effectiveAt) << "\nvalid until\t"
        << timeText(TimeText::kFileTime, mail.expireAt) << "\nmessage\t" << mail.message << "\n\n";
}

int listMail(CloudStore& store, const CommandLine& line, CommandStreams& io) {
    const std::string recipient = line.value("--to");
    std::vector<tomrel::cloud::OutboxMail> mails;
    const int result = tomrel::cloud::MailOutbox(borrow(store)).list(recipient, mails);
    if (result != tomrel::cloud::kOk) {
        io.err << "cannot read the mail outbox " << codeText(result) << "\n";
        return kExitFailure;
    }
    for (tomrel::cloud::OutboxMail& mail : mails) {
        printMail(mail, io.out);
        mail.accessCode.assign(mail.accessCode.size(), '\0');
    }
    io.out << mails.size() << (mails.size() == 1 ? " mail\n" : " mails\n");
    return kExitOk;
}

}  // namespace

const std::vector<AdminCommand>& releaseCommands() {
    static const std::vector<AdminCommand> commands = {
        {"publish-update", "publish-update UPDATE_FILE PACKAGE [--key KEY.pem] [--name NAME]", 2, 2,
         {{"--name", true, {}}, {"--key", true, {}}}, publishUpdate},
        {"update-key", "update-key   (the public key clients check updates with)", 0, 0, {}, updateKey},
        {"withdraw-update", "withdraw-update | show-update", 0, 0, {}, withdrawUpdate},
        {"show-update", nullptr, 0, 0, {}, showUpdate},
        {"announce", "announce [--from NAME] [TITLE]   (TITLE, else standard input)", 0, 1,
         {{"--from", true, {}}}, announce},
        {"list-mail", "list-mail [--to ADDRESS]", 0, 0, {{"--to", true, {}}}, listMail},
    };
    return commands;
}

}  // namespace cloudadmin
