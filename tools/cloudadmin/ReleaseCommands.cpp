// orvane-cloud-admin commands for what the cloud publishes to every user:
//   publish-update UPDATE_FILE PACKAGE [--name NAME]   (host paths; the update file is UTF-8
//       with [VERSION] "Version" of digits and dots; NAME defaults to the
//       package's file name) - the client update that RestClient::getUpdateInfo offers
//   withdraw-update | show-update
//   announce [--from NAME] [TITLE]   (TITLE, else all of standard input) - a system
//       announcement in every account's messages
//   list-mail [--to ADDRESS]   the mail outbox, oldest first; access codes are never shown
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
#include "platform/wirenta/RestClient.h"
#include "tools/cloudadmin/AdminCommand.h"
#include "tools/cloudadmin/CloudAdmin.h"

namespace cloudadmin {
namespace {

using tomrel::cloud::CloudStore;

constexpr char kDefaultSender[] = "Administrator";

// Splits operands into positional ones and the value of one "--option VALUE".
bool splitOperands(const std::vector<std::string>& operands, const std::string& option,
                   std::vector<std::string>& positional, std::string& value, bool& hasValue,
                   std::ostream& err) {
    for (size_t i = 0; i < operands.size(); ++i) {
        if (operands[i] == option) {
            if (i + 1 >= operands.size() || hasValue) {
                err << option << (hasValue ? " given twice\n" : " needs a value\n");
                return false;
            }
            value = operands[++i];
            hasValue = true;
        } else if (!operands[i].empty() && operands[i][0] == '-') {
            err << "unknown option " << operands[i] << "\n";
            return false;
        } else {
            positional.push_back(operands[i]);
        }
    }
    return true;
}

bool readHostFile(const std::string& path, std::string& text) {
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

int publishUpdate(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    std::vector<std::string> files;
    std::string name;
    bool hasName = false;
    if (!splitOperands(operands, "--name", files, name, hasName, io.err) || files.size() != 2) {
        return kExitUsage;
    }
    std::string text;
    if (!readHostFile(files[0], text) || text.empty()) {
        io.err << "cannot read the update file \"" << files[0] << "\" (or it is empty)\n";
        return kExitFailure;
    }
    const std::string version = clientVersionOf(text);
    if (version.empty()) {
        io.err << "the update file holds no [VERSION] Version of digits and dots\n";
        return kExitFailure;
    }
    if (!hasName) {
        name = baseName(files[1]);
    }
    PublishedUpdate published;
    const int result = CloudUpdate(borrow(store)).publish(text, name, files[1], published);
    if (result == kRestBadArgument) {
        io.err << "the update file must be UTF-8 text and \"" << name
               << "\" a plain package name (letters, digits, '.', '-', '_')\n";
        return kExitFailure;
    }
    if (result != kRestOk) {
        io.err << "cannot publish the package \"" << files[1] << "\" (" << result << ")\n";
        return kExitFailure;
    }
    io.out << "published " << published.package << " for version " << version << " ("
           << published.size << " bytes, sha256 " << published.digest << ")\n";
    return kExitOk;
}

int withdrawUpdate(CloudStore& store, const std::vector<std::string>& operands,
                   CommandStreams& io) {
    if (!operands.empty()) {
        return kExitUsage;
    }
    const int result = CloudUpdate(borrow(store)).withdraw();
    if (result == kRestNotFound) {
        io.err << "no update is published\n";
        return kExitFailure;
    }
    if (result != kRestOk) {
        io.err << "cannot withdraw the update (" << result << ")\n";
        return kExitFailure;
    }
    io.out << "update withdrawn\n";
    return kExitOk;
}

int showUpdate(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    if (!operands.empty()) {
        return kExitUsage;
    }
    PublishedUpdate published;
    const int result = CloudUpdate(borrow(store)).describe(published);
    if (result == kRestNotFound) {
        io.out << "no update published\n";
        return kExitOk;
    }
    if (result != kRestOk) {
        io.err << "cannot read the update (" << result << ")\n";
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

int announce(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    std::vector<std::string> words;
    std::string sender = kDefaultSender;
    bool hasSender = false;
    if (!splitOperands(operands, "--from", words, sender, hasSender, io.err) || words.size() > 1) {
        return kExitUsage;
    }
    std::string title = words.empty() ? std::string(std::istreambuf_iterator<char>(io.in),
                                                    std::istreambuf_iterator<char>())
                                      : words[0];
    title = trimmedLineEnds(title);
    if (title.empty() || sender.empty()) {
        io.err << (title.empty() ? "the announcement is empty\n" : "the sender is empty\n");
        return kExitFailure;
    }
    int64_t id = -1;
    const int result = tomrel::cloud::postAnnouncement(store, sender, title, id);
    if (result != tomrel::cloud::kOk) {
        io.err << "cannot post the announcement (" << result << ")\n";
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

int listMail(CloudStore& store, const std::vector<std::string>& operands, CommandStreams& io) {
    std::vector<std::string> extra;
    std::string recipient;
    bool hasRecipient = false;
    if (!splitOperands(operands, "--to", extra, recipient, hasRecipient, io.err) ||
        !extra.empty()) {
        return kExitUsage;
    }
    std::vector<tomrel::cloud::OutboxMail> mails;
    const int result = tomrel::cloud::MailOutbox(borrow(store)).list(recipient, mails);
    if (result != tomrel::cloud::kOk) {
        io.err << "cannot read the mail outbox (" << result << ")\n";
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
        {"publish-update", "publish-update UPDATE_FILE PACKAGE [--name NAME]", publishUpdate},
        {"withdraw-update", "withdraw-update | show-update", withdrawUpdate},
        {"show-update", nullptr, showUpdate},
        {"announce", "announce [--from NAME] [TITLE]   (TITLE, else standard input)", announce},
        {"list-mail", "list-mail [--to ADDRESS]", listMail},
    };
    return commands;
}

}  // namespace cloudadmin
