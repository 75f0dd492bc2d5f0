// The files read from disk, picked by the first byte: a section file read by
// position with each section's line parsers (SMS.INI and the gateway's remote-point
// database checked whole among them), the remote labels, the connection settings,
// a path file, the level-password file, the label cache file, and the labels' and
// the user LCD screen's section files.
// Whatever a file holds, each reader keeps to its layout's bounds.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/Sms.h"
#include "device/ExternalPrograms.h"
#include "device/PasswordsStore.h"
#include "device/SectionFile.h"
#include "remote/GatewayRemotesIni.h"
#include "remote/IPclientFiles.h"
#include "schedules/Festivos.h"
#include "schedules/LCDpersonalizado.h"
#include "schedules/LabelCache.h"
#include "schedules/LabelRecord.h"
#include "schedules/PointLabels.h"
#include "schedules/ScheduleRecord.h"
#include "schedules/TrendRecord.h"
#include "shell/CommSettingsFile.h"
#include "shell/PCsaveSections.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzInput.h"
#include "views/Alarmas.h"
#include "views/DataRegisterEditor.h"

namespace {

// The fuzz folder is also this process's Helvane folder (path files are read from
// its TQ8 folder when the current folder has none).
const std::string& Folder() {
    static const bool helvane = [] {
        ::setenv("HELVANE_HOME", FuzzFolder().c_str(), 1);
        return std::filesystem::create_directory(FuzzFolder() + "/TQ8");
    }();
    (void)helvane;
    return FuzzFolder();
}

std::string Put(const char* name, const std::string& bytes) {
    const std::string path = Folder() + "/TQ8/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) __builtin_trap();
    if (!bytes.empty() && ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        __builtin_trap();
    ::close(fd);
    return path;
}

void SectionFile(const std::string& bytes) {
    SectionFileReader file;
    const std::string path = Put("ADB.INI", bytes);
    const bool whole = file.Open(path);
    // A file that is empty or without its end line gives no line to any reader.
    std::string first;
    if (!whole) FUZZ_CHECK(!file.LastError().empty() && !file.Next(first));
    // Nor does the header of a taken file, where a compiler's counts are read.
    if (whole) FUZZ_CHECK(file.Header().find('\0') == std::string::npos);
    std::vector<std::string> lines;
    std::vector<GatewayIniLine> gatewayLines;
    for (std::string line; file.Next(line);) {
        FUZZ_CHECK(line.size() < kSectionLineBuffer);
        gatewayLines.push_back({std::string(WithoutLineEnd(line)), file.Refused()});
        if (file.Refused()) continue;
        // A NUL would cut a value where a C reader stops: no line taken holds one.
        FUZZ_CHECK(WithoutLineEnd(line).find('\0') == std::string_view::npos);
        (void)ScanInteger(line);
        (void)AlarmMessageFromFile(line);
        lines.push_back(line);
    }
    // The product's codecs read the same file whole: a taken file holds the
    // fixed number of records (or fewer where the section may end early), each
    // of the bytes its record holds (all of one size), or one passed over.
    std::vector<const SectionCodec*> codecs = {&kSmsCodec};
    for (const ProjectSectionRow& row : ProjectSections())
        if (row.codec) codecs.push_back(row.codec);
    for (const SectionCodec* codec : codecs) {
        const DecodedSection section = ReadSection(*codec, path);
        if (!section.fault.empty()) {
            FUZZ_CHECK(section.records.empty()); // nothing of a refused file is written
            continue;
        }
        FUZZ_CHECK(codec->endsEarly || section.records.size() == static_cast<std::size_t>(codec->records));
        std::size_t size = 0;
        for (const RecordFromLines& r : section.records) {
            FUZZ_CHECK(r.fault.empty());
            if (!r.passedOver.empty()) continue;
            FUZZ_CHECK(!r.bytes.empty() && (size == 0 || r.bytes.size() == size));
            size = r.bytes.size();
        }
        if (codec == &kAlarmCodec) FUZZ_CHECK(size == 0 || size == 17);
    }
    // The gateway's database: whatever the ranges say, no port takes more records
    // than its range has points, nor more than the file has lines for.
    const GatewayIniFile gateway = ReadGatewayIni(gatewayLines, {});
    if (!gateway.rangesValid) FUZZ_CHECK(gateway.com1.records.empty() && gateway.com2.records.empty());
    FUZZ_CHECK(gateway.com1.records.size() <= 1000 && gateway.com2.records.size() <= 1000);
    FUZZ_CHECK(4 * (gateway.com1.records.size() + gateway.com2.records.size()) <= gatewayLines.size());
    // A file a restore takes holds each port's whole range.
    if (gateway.rangesValid && gateway.fault.empty())
        FUZZ_CHECK(static_cast<int>(gateway.com1.records.size()) ==
                       GatewayRangePoints(gateway.ranges.com1Min, gateway.ranges.com1Max) &&
                   static_cast<int>(gateway.com2.records.size()) ==
                       GatewayRangePoints(gateway.ranges.com2Min, gateway.ranges.com2Max));
    // The IP client's file: taken whole, or refused with nothing to write.
    const IpLoad ip = ReadIpSection(lines);
    if (ip.fault.empty())
        FUZZ_CHECK(ip.sockets.size() == 20 && static_cast<int>(ip.points.size()) == ip.count && ip.count >= 1 &&
                   ip.count <= 250);
    else
        FUZZ_CHECK(ip.sockets.empty() && ip.points.empty());
}

// Read as the label editor reads it: 200 records by position, "[FIN]" as a name
// too, then the end line.
void LabelSectionFile(const std::string& bytes) {
    const std::string path = Put("LABELS.INI", bytes);
    const DecodedSection section = ReadSection(kLabelCodec, path);
    FUZZ_CHECK(section.fault.empty() == (section.records.size() == 200));
    // Every write carries type, number and a name field of 18 bytes.
    static const std::size_t frameSize = LabelWriteFrame(0, 0, 0, LabelNameField("", '?')).size();
    for (const RecordFromLines& r : section.records) {
        FUZZ_CHECK(r.bytes.size() >= 2 && r.bytes.size() <= 2 + kLabelNameBytes);
        FUZZ_CHECK(LabelCodecWriteFrame(0, r.bytes, '?').size() == frameSize);
    }
    SectionFileReader file;
    if (!file.Open(path)) return;
    std::vector<std::string> lines;
    for (std::string line; lines.size() < 5 && file.Next(line);)
        lines.emplace_back(WithoutLineEnd(line));
    std::vector<std::string> screen(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(lines.size(), 5)));
    if (const auto lcd = LcdScreenFromLines(screen)) {
        FUZZ_CHECK(lcd->headerLabel >= 1 && lcd->headerLabel <= 200);
        for (int r : lcd->resFlt)
            FUZZ_CHECK(r >= 1 && r <= 255);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const int which = input.Byte() % 7;
    const std::string bytes = input.Rest();
    switch (which) {
    case 0:
        SectionFile(bytes);
        break;
    case 1:
        LoadRemoteLabels(Put(kExpandedLabelsFile, bytes));
        for (const std::string& slot : g_remoteLabels) {
            FUZZ_CHECK(slot.size() <= kRemoteLabelChars);
            FUZZ_CHECK(RemoteLabelShown(slot).size() <= kRemoteLabelShown);
        }
        break;
    case 2: {
        CommSettings settings = DefaultCommSettings();
        float zoom = 1.0f;
        (void)ParseCommSettings(bytes, settings, zoom);
        break;
    }
    case 3:
        Put(kExcelPathFile, bytes);
        if (const auto path = ReadPathFile(kExcelPathFile)) {
            FUZZ_CHECK(path->size() < 400);
            FUZZ_CHECK(path->find_first_of("\r\n") == std::string::npos);
        }
        break;
    case 4: {
        LevelPasswords passwords;
        if (!passwords.Load(Put("tq8Levels.ini", bytes))) break;
        // Only whole entries are taken, so nothing shorter than a whole hash grants a level.
        for (const std::string& name : LevelPasswords::LevelNames())
            if (passwords.IsSet(name)) FUZZ_CHECK(bytes.size() >= 2 * (16 + 32));
        break;
    }
    case 6:
        LabelSectionFile(bytes);
        break;
    default: {
        LabelCacheFileReader reader;
        if (!reader.Open(Put("LABELS_F255.INI", bytes))) break;
        if (reader.ReadHeader()) (void)reader.ReadRecords();
        for (const LabelCacheEntry& entry : g_labelCache)
            FUZZ_CHECK(entry.Name().size() <= kCachedNameChars);
        break;
    }
    }
    return 0;
}
