/*
 * Builds the query for up to four blocks, decodes its reply and formats the results and settings
 * as text. A block's region number decides how many hex digits each element takes, and the decoder
 * walks the reply with one position that passes from block to block. The decoded values then feed
 * both log formats. The settings writer and parser depend on the same line order. Nothing here
 * keeps state or touches a device or file.
 */
#include "views/DdxQuery.h"

#include <cstring>
#include <sstream>

#include "device/SectionFile.h"
#include "link/Frame.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"

namespace {

enum class Element { None, Digit, Byte, Word, Float };

// The case numbers are indexes into the names of DdxRegionName: 1 is AI, 2 is BI, 6 is ADI and 7
// is ADB.
Element ElementOf(int region) {
    switch (region) {
    case 1:
    case 3:
    case 5:
    case 9:
    case 11:
        return Element::Float;
    case 2:
    case 4:
    case 8:
        return Element::Digit;
    case 6:
    case 10:
        return Element::Word;
    case 7:
        return Element::Byte;
    default:
        return Element::None; // NULL, K_BYT and the unnamed regions carry no data
    }
}

// Counts characters of the reply, not bytes: a byte takes two hex digits, and a 24-bit float six.
std::size_t Width(Element element, bool use24bitFloat) {
    switch (element) {
    case Element::Digit:
        return 1;
    case Element::Byte:
        return 2;
    case Element::Word:
        return 4;
    case Element::Float:
        return use24bitFloat ? 6 : 8;
    default:
        return 0;
    }
}

constexpr int kGatewayLimit = 2048;
constexpr std::size_t kSettingsLines = 16; // after the path: three flags, the count, 4 x 3 block fields

} // namespace

const char* DdxRegionName(int region) {
    static const char* const kNames[kDdxRegions] = {"NULL",    "AI",    "BI",  "AO",    "BO",   "ADF",
                                                    "ADI",     "ADB",   "RES_BIT", "RES_FLT", "TM_ST", "RMT",
                                                    "K_BYT",   "???x",  "???y", "???z"};
    return region >= 0 && region < kDdxRegions ? kNames[region] : "????";
}

// The gateway limit replaces the table for the data regions 1 to 11 only. An unknown region gets
// 0, which refuses any block that ends at 1 or higher.
int DdxRegionLimit(int region, bool dualCore, bool gatewayDatabase) {
    // Controller, dual core.
    static constexpr int kLimits[kDdxRegions][2] = {
        {255, 255}, {40, 255}, {40, 255}, {10, 255},  {60, 255},  {230, 255}, {116, 116}, {142, 142},
        {255, 255}, {40, 255}, {16, 16},  {50, 255},  {255, 255}, {1, 1},     {255, 255}, {1, 1}};
    if (region < 0 || region >= kDdxRegions) return 0;
    if (gatewayDatabase && region >= 1 && region <= 11) return kGatewayLimit;
    return kLimits[region][dualCore ? 1 : 0];
}

bool DdxFieldsValid(const std::array<DdxBlock, kDdxBlocks>& blocks, bool dualCore, bool gatewayDatabase) {
    // The last number counts, not the first: six AI points from 35 end at 40 and pass on a
    // controller that isn't dual core, while from 36 they end at 41 and fail.
    for (const DdxBlock& b : blocks)
        if (b.start + b.quantity - 1 > DdxRegionLimit(b.region, dualCore, gatewayDatabase)) return false;
    return true;
}

std::string DdxRequestFrame(const std::array<DdxBlock, kDdxBlocks>& blocks, int count, bool use24bitFloat,
                            bool gatewayDatabase) {
    // The letters aa and cc go into the frame as they are; this function computes neither an
    // address nor a checksum.
    std::string frame = Format(">aa1E%02X%d%d", kTableMultiBlock, count, use24bitFloat ? 1 : 0);
    for (int i = 0; i < count && i < kDdxBlocks; ++i) {
        const DdxBlock& b = blocks[static_cast<std::size_t>(i)];
        // The masks keep every field at its fixed width. BI from 1 with quantity 8 becomes 2800,
        // or 280000 for the gateway database, since the start is sent counting from 0.
        frame += gatewayDatabase ? Format("%X%X%04X", b.region & 0xF, b.quantity & 0xF, (b.start - 1) & 0xFFFF)
                                 : Format("%X%X%02X", b.region & 0xF, b.quantity & 0xF, (b.start - 1) & 0xFF);
    }
    return frame + "cc\r";
}

std::optional<DdxBlockData> DecodeDdxBlock(const DdxBlock& block, bool use24bitFloat, const std::string& reply,
                                           std::size_t& position) {
    // The data end where the checksum digits before the CR begin.
    const std::size_t cr = reply.find('\r');
    const std::size_t end = (cr == std::string::npos ? reply.size() : cr);
    // A reply of one leading character, eight digits, two checksum digits and CR has its CR at 11,
    // so the data end at 9. The test for 2 keeps the unsigned subtraction from wrapping on a very
    // short reply.
    const std::size_t dataEnd = end >= 2 ? end - 2 : 0;
    const Element element = ElementOf(block.region);
    const std::size_t width = Width(element, use24bitFloat);
    DdxBlockData data;
    data.text = "[ ";
    // The values array has room for 15 elements, so a larger quantity is cut here.
    const int quantity = std::min(block.quantity, kDdxMaxQuantity);
    for (int i = 0; i < quantity; ++i) {
        // Such a region takes no characters from the reply: the position stays and the values
        // remain 0.
        if (element == Element::None) {
            data.text += "?,";
            continue;
        }
        // Checked for each element before it is read. On failure the position may already have
        // moved past earlier elements, so the caller must not go on with it.
        if (position + width > dataEnd) return std::nullopt;
        float value = 0;
        switch (element) {
        case Element::Digit:
            // The value is 1 only for the digit 1, while the text shows whatever character came.
            value = reply[position] == '1' ? 1.0f : 0.0f;
            data.text += Format("%c,", reply[position]);
            break;
        case Element::Byte:
            value = static_cast<float>(HexToByte(position, reply));
            data.text += Format("%d,", HexToByte(position, reply));
            break;
        case Element::Word:
            value = static_cast<float>(HexToWord(position, reply));
            data.text += Format("%d,", HexToWord(position, reply));
            break;
        default: {
            // A 24-bit float is the three most significant bytes; the fourth is 0.
            std::string digits = reply.substr(position, width);
            // 3F8000 is filled up to 3F800000, which is 1.0; a full eight digits stay unchanged.
            digits.resize(8, '0');
            value = HexToFloat(0, digits);
            data.text += Format("%1.3f, ", static_cast<double>(value));
            break;
        }
        }
        data.values[static_cast<std::size_t>(i)] = value;
        position += width;
    }
    data.text += " ]";
    return data;
}

std::optional<DdxDecoding> DecodeDdxReply(const std::array<DdxBlock, kDdxBlocks>& blocks, int count,
                                          bool use24bitFloat, bool onLine, const std::string& reply) {
    DdxDecoding decoding;
    decoding.text = onLine ? "Decoding data ON-LINE...\n" : "Decoding data test mode\n";
    // Decoding starts after the reply's leading character. Blocks follow each other without
    // separators, so an error in one block's width would shift all later ones.
    std::size_t position = 1;
    for (int i = 0; i < count && i < kDdxBlocks; ++i) {
        const DdxBlock& b = blocks[static_cast<std::size_t>(i)];
        if (i > 0) decoding.text += "\n";
        decoding.text += Format("Block %d: %s-%d..%d =", i + 1, DdxRegionName(b.region), b.start,
                                b.start + b.quantity - 1);
        const std::optional<DdxBlockData> data = DecodeDdxBlock(b, use24bitFloat, reply, position);
        // One block that is too short discards the whole reply, including the blocks decoded
        // before it.
        if (!data) return std::nullopt;
        decoding.text += data->text;
        decoding.values.push_back(data->values);
    }
    return decoding;
}

const char* DdxErrorText(const std::string& reply) {
    // A reply shorter than three characters, even an empty one, is allowed here and gets the last
    // text.
    const std::string code = reply.substr(0, 3);
    if (code == "N05") return "Invalid region selected";
    if (code == "N10") return "Index fields invalid ranges";
    if (code == "N03") return "Buffer response > 64 bytes, reduce query size.";
    if (code == "N12") return "Command not accepted";
    return "Uknown error";
}

std::string DdxCsvLine(const LocalTime& t, int sample, const DdxDecoding& decoding) {
    std::string line = Format("%02d:%02d:%02d,%02d/%02d/%04d,Sample:,%d,", t.hour, t.minute, t.second, t.day,
                              t.month, t.year, sample);
    // Each block writes all 15 slots, with zeros past its quantity, so the columns stay in place
    // when quantities change: two blocks always give 30 values.
    for (const auto& values : decoding.values)
        for (float v : values)
            line += Format("%f,", static_cast<double>(v));
    return line + "-END-\n";
}

std::string DdxTextEntry(const LocalTime& t, bool use24bitFloat, const DdxDecoding& decoding,
                         const std::string* encoding) {
    std::string entry = Format("\nTime: %02d:%02d:%02d.%03d Date: %02d/%02d/%04d\n\n", t.hour, t.minute, t.second,
                               t.millisecond, t.day, t.month, t.year);
    if (use24bitFloat) entry += "(Truncated 24 bit floats)\n";
    entry += decoding.text;
    for (std::size_t b = 0; b < decoding.values.size(); ++b) {
        entry += b == 0 ? "\n\nblockArray[1] =" : Format("blockArray[%d] =", static_cast<int>(b) + 1);
        for (float v : decoding.values[b])
            entry += Format("%12.6f", static_cast<double>(v));
        entry += "\n";
    }
    entry += "\n";
    // A null pointer leaves the encoded data out.
    if (encoding) entry += "Encoded data:\n" + *encoding + "\n";
    return entry + std::string(67, '-') + "\n";
}

std::string DdxSettingsText(const std::string& path, const DdxSettings& s) {
    std::string text = path + "\n";
    text += Format("%d\t[bLogToFile]\n", s.logToFile);
    text += Format("%d\t[m_bUse24bitFloat]\n", s.use24bitFloat);
    text += Format("%d\t[bShowEncoding]\n", s.showEncoding);
    // The file holds the number of blocks, one more than the index in memory.
    text += Format("%d\t[mNumberOfBlocks]\n", s.blockIndex + 1);
    // The block fields are grouped by kind, first four regions, then four starts, then four
    // quantities. ParseDdxSettings goes by this order and not by the bracketed names.
    for (int i = 0; i < kDdxBlocks; ++i)
        text += Format("%d\t[mRegion%d]\n", s.blocks[static_cast<std::size_t>(i)].region, i + 1);
    for (int i = 0; i < kDdxBlocks; ++i)
        text += Format("%d\t[mStart%d]\n", s.blocks[static_cast<std::size_t>(i)].start, i + 1);
    for (int i = 0; i < kDdxBlocks; ++i)
        text += Format("%d\t[mQtty%d]\n", s.blocks[static_cast<std::size_t>(i)].quantity, i + 1);
    return text + "[END]\n";
}

// The settings passed in are the starting point, so a short file changes only the settings its
// lines reach.
DdxSettings ParseDdxSettings(const std::string& text, DdxSettings s) {
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line); // the file's own path
    // A value out of range takes the fallback, not the nearest limit: a start of 300 becomes 1,
    // not 255.
    const auto within = [](long v, long low, long high, int otherwise) {
        return v >= low && v <= high ? static_cast<int>(v) : otherwise;
    };
    for (std::size_t index = 0; index < kSettingsLines && std::getline(lines, line); ++index) {
        const std::optional<long> number = ScanInteger(line);
        // The index still advances, so the lines after it keep their meaning.
        if (!number) continue; // a line that holds no number leaves its setting as it was
        const long v = *number;
        if (index < 3) {
            int* flags[3] = {&s.logToFile, &s.use24bitFloat, &s.showEncoding};
            *flags[index] = v != 0 ? 1 : 0;
        } else if (index == 3) {
            s.blockIndex = within(v, 1, kDdxBlocks, kDdxBlocks) - 1; // v - 1 could overflow
        } else {
            // Index 9 gives field 1 and block 1, the start of the second block.
            const std::size_t field = (index - 4) / kDdxBlocks;
            DdxBlock& b = s.blocks[(index - 4) % kDdxBlocks];
            if (field == 0) b.region = within(v, 0, kDdxRegions - 1, 0);
            if (field == 1) b.start = within(v, 0, 255, 1);
            if (field == 2) b.quantity = within(v, 1, kDdxMaxQuantity, 1);
        }
    }
    return s;
}
