/*
 * Carries out single exchanges with the controller for one PLC block, operand value or program
 * word at a time. A request is built as a frame, sent through SendAndWait and its reply decoded,
 * and a frame that cannot be made ends like a failed transaction. Block and program traffic goes
 * to the PLC in g_activePlc, so that must be set before a call. Editor writes add the emulator's
 * retry and a read-back of block 1, while the erase and the copy tool's writes send their frame
 * once. Operand reads first map the operand's kind and number to the object that holds its value.
 */
#include "plc/BlockTransfer.h"

#include <vector>

#include "device/InstructionExchange.h"
#include "link/ControllerFacts.h"
#include "link/LinkLog.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/PacedWaits.h"
#include "platform/io/ProcessExit.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"
#include "state/BusAddress.h"
#include "state/Identity.h"
#include "state/PlcEditor.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

// The text tables share one order: Spanish, English, French, German, Italian, Dutch. Texts with
// letters beyond ASCII go through W(), while plain ASCII ones stand bare.
const Texts6 kPlcPortErrorText = {
    "Error al abrir puerto serial serial, probablemente lo esta utilizando algun otro programa",
    "Error opening serial communication port.",
    W("Port de communication série erreur d'ouverture."),
    W("Fehler beim Öffnen der seriellen Schnittstelle."),
    "Porta di comunicazione seriale apertura Errore.",
    W("Fout bij het openen seriële communicatie poort."),
};

const Texts6 kReadDeviceText = {
    "Error al leer de dispositivo",   "Error reading from device",     W("Erreur de lecture à l'appareil"),
    W("Fehler beim lesen van Gerät"), "Errore di lettura dispositivo", "Fout bij lezen von apparaat",
};

const Texts6 kOverwriteText = {
    W("¿ Sobreescribir archivo existente ?\n\n%s"), "Overwrite existing file ?\n\n%s",
    "Ecraser le fichier existant ?\n\n%s",          W("Existierende Datei überschreiben ?\n\n%s"),
    "Sovrascrivere il file esistente ?\n\n%s",      "Overschrijven bestaand bestand ?\n\n%s",
};

// ReportBlockWriteFailure formats the chosen text with one integer, so each translation has to
// keep exactly one %d.
const Texts6 kPlcWriteFailedText = {
    W("Error al guardar la instrucción del PLC-%d, verifique que las opciones de uso compartido de memoria "
      "sean correctas."),
    "Error saving PLC-%d instruction, verify that the memory sharing options are correct.",
    W("Erreur lors de l'enregistrement de l'instruction API-%d, vérifiez que les options de partage de "
      "mémoire sont correctes."),
    W("Fehler beim Speichern des SPS-%d-Befehls, überprüfen Sie, ob die Optionen für die gemeinsame "
      "Speichernutzung korrekt sind."),
    "Errore durante il salvataggio dell'istruzione PLC-%d, verificare che le opzioni di condivisione della "
    "memoria siano corrette.",
    "Fout bij opslaan van PLC-%d-instructie, controleer of de opties voor het delen van geheugen correct "
    "zijn.",
};

const Texts6 kEraseQuestionText = {
    W("¿ La instrucción actual no está vacía, lo quiere borrar ?"),
    "Current instruction is not empty, do you want to erase it?",
    "L'instruction courante est pas vide, voulez-vous effacer ?",
    W("Aktuelle Anweisung nicht leer ist, müssen Sie, um es zu löschen ?"),
    W("Istruzione corrente non è vuoto, vuoi cancellarlo ?"),
    "Curent instructie niet leeg is, wilt u deze wissen ?",
};

const Texts6 kEraseCommentChainText = {
    W("%d instrucciones encadenadas múltiples tienen que ser borradas en bloque"),
    "%d multiple linked instructions must be cleared in block",
    W("%d plusieurs instructions liées doivent être effacées dans bloc"),
    W("%d Mehrere verknüpfte Anweisungen müssen im Block gelöscht werden"),
    W("%d più istruzioni collegate devono essere cancellate nel blocco"),
    "%d meerdere gekoppelde instructies moeten in blok worden gewist",
};

namespace {

constexpr int kEmulatorSettleMs = 20;
constexpr int kEmulatorRewriteMs = 50;
constexpr const char* kEmulatorRewriteLine = "--->[*** Emulator PLC rewrite due to mismatch! ***]\n";
constexpr int kScriptErrorExit = 21;
constexpr int kRemoteReadBase = 180;    // RMT-n without expansion mirrors ADF n + 180
constexpr int kResFltReadBase = 100;    // RES_FLT-1..40 mirror ADF-101..140
constexpr int kExtendedResFltFrom = 40; // with expansion, object type 1 from here on
constexpr int kExtendedRemoteFrom = 50; // with expansion, object type 3 from here on

bool InRange(int blockNumber) {
    return blockNumber >= 1 && blockNumber <= kProgramBlocks;
}

// One exchange; the result of SendAndWait, or 1 for a frame that cannot be made.
int Exchange(const std::optional<std::string>& frame, std::string& reply) {
    // Cleared first, so that when no frame can be made the caller finds an empty reply and not an
    // earlier one.
    reply.clear();
    if (!frame) return 1;
    return SendAndWait(*frame, reply);
}

bool Expanded() {
    return g_dualCoreActive != 0 || g_expandedPointsActive != 0;
}

// The emulator takes a write only on its second try at times: a bare "A" is sent
// again, and a reply that does not echo the block is rewritten once and logged.
int EmulatorCheck(const std::string& frame, int index, int result, std::string& reply) {
    PacedSleep(kEmulatorSettleMs); // the next frame's own waits run on from its deadline
    // This path returns the second attempt's result without the echo comparison below. As `reply`
    // is overwritten, the caller judges the answer to the last send.
    if (IsBareAcknowledge(reply)) return SendAndWait(frame, reply);
    if (result == 0 && IsEmulatorWriteEcho(reply, frame, index)) return result;
    // Reached for a failed transaction as well as for an echo with other data or another index.
    // The block is sent only once more, so a persistent mismatch cannot loop here.
    Sleep(kEmulatorRewriteMs);
    result = SendAndWait(frame, reply);
    // Keeps a gap before the next exchange, which for block 1 is the read-back in SendBlockWrite.
    Sleep(kEmulatorRewriteMs);
    AppendLinkLog(kCommSeqLog, kEmulatorRewriteLine);
    return result;
}

} // namespace

bool SendBlockWrite(int blockNumber, const LogicBlock& block) {
    // Block numbers count from 1 and wire indexes from 0. Block 0 becomes index -1, which makes no
    // frame, so the write returns false without sending.
    const std::optional<std::string> frame = LogicWriteFrame(g_activePlc, blockNumber - 1, block);
    std::string reply;
    int result = Exchange(frame, reply);
    // The frame test has to come first, since EmulatorCheck gets the dereferenced frame and would
    // send it again.
    if (frame && g_emulatorMode) result = EmulatorCheck(*frame, blockNumber - 1, result, reply);
    // A reply that failed its checks is no acknowledgement, whatever its first character.
    if (result != 0 || !reply.starts_with('A')) return false;
    if (blockNumber != 1) return true;
    const std::optional<BlockResultReply> readBack = ReadBlockResults(1);
    // Only the type is compared, and only its low byte, because that is all the write frame
    // carries of it; a failed read-back counts as a failed write.
    return readBack && readBack->type == (block.type & 0xFF);
}

void ReportBlockWriteFailure() {
    // g_activePlc is zero-based, while the user and the script log see PLC-1 to PLC-3.
    const int plc = g_activePlc + 1;
    if (g_commandLineMode == 1) {
        const std::string line = Format("Script_PLC-%d_load_error\n", plc);
        WriteTextFile(ProjectFilePath("script_error.txt"), line);
        ConsoleWrite("\n" + line);
        EndProcess(kScriptErrorExit);
    }
    AfxMessageBox(Format(Tr6(kPlcWriteFailedText).c_str(), plc), MB_OK);
}

void SendBlockErase(int blockNumber) {
    std::string reply;
    // A value-initialised block supplies the zeros. The emulator check is not run here, and no
    // result reaches the caller.
    Exchange(LogicWriteFrame(g_activePlc, blockNumber - 1, LogicBlock{}), reply);
}

bool ReadBlockAt(int blockNumber, LogicBlock& block) {
    if (!InRange(blockNumber)) return false;
    std::string reply;
    const int result = Exchange(LogicReadFrame(g_activePlc, kLogicDefinition, blockNumber - 1), reply);
    const std::optional<LogicBlock> read = DecodeBlockDefinition(result, reply);
    if (!read) return false;
    // Assigned only after a successful decode, which is what leaves the caller's block untouched
    // on failure.
    block = *read;
    return true;
}

bool WriteBlockAt(int blockNumber, const LogicBlock& block) {
    if (!InRange(blockNumber)) return false;
    std::string reply;
    const int result = Exchange(LogicWriteFrame(g_activePlc, blockNumber - 1, block), reply);
    // Unlike SendBlockWrite, this neither repeats the write for the emulator nor reads block 1
    // back, so true means only that this one frame was acknowledged.
    return result == 0 && reply.starts_with('A');
}

std::string ReadSectionLabelAt(int index) {
    std::string reply;
    // InRange is left out on purpose, as a jump's target may lie past block 400; LogicBlockAddress
    // still refuses an index of 0x1000 or more.
    const int result = Exchange(LogicReadFrame(g_activePlc, kLogicDefinition, index), reply);
    const std::optional<LogicBlock> read = DecodeBlockDefinition(result, reply);
    // The blanks have the same width as a label name, so callers get nine characters whether or
    // not a label was found.
    if (!read || FlowOf(read->type) != BlockFlow::Label) return std::string(9, ' ');
    return SectionLabelName(*read);
}

std::optional<BlockResultReply> ReadBlockResults(int blockNumber) {
    std::string reply;
    const int result = Exchange(LogicReadFrame(g_activePlc, kLogicResults, blockNumber - 1), reply);
    return DecodeBlockResults(result, reply);
}

std::optional<BlockLiveReply> ReadBlockLive(int blockNumber) {
    std::string reply;
    const int result = Exchange(LogicReadFrame(g_activePlc, kLogicLive, blockNumber - 1), reply);
    return DecodeBlockLive(result, reply);
}

std::optional<int> ReadResBitValue(int number, int address) {
    std::string reply;
    const int result = Exchange(ResBitValueFrame(number, address), reply);
    return DecodeResBitValue(result, reply);
}

std::optional<float> ReadResultRegister(int number) {
    return ReadOperandValue(kObjResFlt, number, OperandRead::Base);
}

std::optional<std::array<int, 4>> ReadResBitBank(int first) {
    std::string reply;
    const int result = Exchange(ResBitBankFrame(first), reply);
    return DecodeResBitBank(result, reply);
}

std::optional<int> ReadBoOverride(int number) {
    std::string reply;
    const int result = Exchange(BoOverrideFrame(number), reply);
    return DecodeBoOverride(result, reply);
}

std::optional<float> ReadGatewayValue(int kind, int number) {
    std::string reply;
    const int result = Exchange(GatewayValueFrame(kind, number), reply);
    return DecodeGatewayValue(result, reply);
}

std::optional<int> ReadProgramWord(int address) {
    std::string reply;
    const int result = SendAndWait(ProgramWordReadFrame(address), reply);
    return DecodeProgramWord(result, reply);
}

std::optional<std::uint32_t> ReadProgramTimeStamp(int address) {
    std::string reply;
    // The read frame names only the address, so the same one serves a word and a time stamp;
    // DecodeTimeStamp then insists on four bytes in the reply.
    const int result = SendAndWait(ProgramWordReadFrame(address), reply);
    return DecodeTimeStamp(result, reply);
}

std::optional<float> ReadObjectValue(int type, int number) {
    // Checked here, after the callers have added their bases: RES_FLT 155 becomes ADF 255 and is
    // read, while 156 becomes 256 and gives nothing without a transaction.
    if (number < 0 || number > 0xFF) return std::nullopt;
    float value = 0;
    if (ReadPointValue(0, g_busAddress, type, number, value) != kPointOk) return std::nullopt;
    return value;
}

std::optional<float> ReadOperandValue(int kind, int number, OperandRead use) {
    // An empty result means a failed or unsent read, while 0 is also the answer for kinds without
    // a value here. Callers that must tell a failure from a real zero can do so for the object
    // reads, but not for RES_BIT.
    switch (kind) {
    case kObjAI:
    case kObjBI:
    case kObjAO:
    case kObjBO:
    case kObjADF:
    case kObjADI:
    case kObjADB:
        return ReadObjectValue(kind, number);
    case kObjResBit:
        if (use == OperandRead::ProcessVariable) return 0.0f;
        // value_or(0) makes a failed read look like a bit that is off.
        return static_cast<float>(
            ReadResBitValue(number, use == OperandRead::Condition ? 0 : number).value_or(0));
    case kObjResFlt:
        // This test precedes the expansion test, so in gateway mode the register is read under its
        // own number even from 40 on. A Condition read skips it and takes one of the two mappings
        // below.
        if (g_gtw7DatabaseMode && use != OperandRead::Condition) return ReadObjectValue(kObjResFlt, number);
        // Zero-based: register 39 is still read as ADF 139, while 40 with expansion is read as AI
        // 40. Without expansion, 40 goes on to ADF 140.
        if (Expanded() && number >= kExtendedResFltFrom) return ReadObjectValue(kObjAI, number);
        return ReadObjectValue(kObjADF, number + kResFltReadBase);
    case kObjTimer:
        return ReadObjectValue(kObjADI, number + kTimerCountBase);
    case kObjRemote:
        // The same split as for RES_FLT, but at 50: with expansion, 49 is read as ADF 229 and 50
        // as AO 50.
        if (Expanded() && number >= kExtendedRemoteFrom) return ReadObjectValue(kObjAO, number);
        return ReadObjectValue(kObjADF, number + kRemoteReadBase);
    case kObjKByte:
        if (use == OperandRead::ProcessVariable) return 0.0f;
        // A K_BYTE operand is a constant held in the number itself, so nothing is read.
        return static_cast<float>(number);
    default:
        return 0.0f;
    }
}

CommentChainRead ReadCommentChain(int firstBlock, int count) {
    CommentChainRead chain;
    std::vector<std::optional<LogicBlock>> blocks;
    for (int k = 0; k < count; ++k) {
        LogicBlock block;
        // ReadBlockAt refuses numbers past 400 without sending, so a chain of 5 from block 398
        // lists 401 and 402 as unread.
        if (ReadBlockAt(firstBlock + k, block)) {
            blocks.push_back(block);
        } else {
            // The empty entry keeps the block's place, so the text of later blocks does not move
            // forward over the gap.
            blocks.push_back(std::nullopt);
            chain.unread.push_back(firstBlock + k);
        }
    }
    chain.text = CommentChainText(blocks);
    return chain;
}

bool RunSectionLabelQuietDecode() {
    const InstructionExchangeRecord& record = g_instructionExchange;
    // Returns before the dialog's fields are touched, so they keep their values when the quiet
    // decode does not apply.
    if (FlowOf(record.type) != BlockFlow::Comment || g_firmwareVersion < kFirmwareQuietDecode) return false;
    const int count = ChainLength(record.p1);
    // firstBlock must be set before the call. The list of unread blocks is dropped here, so true
    // does not mean that every block was read.
    g_sectionLabelDialog.text = ReadCommentChain(g_sectionLabelDialog.firstBlock, count).text;
    g_sectionLabelDialog.blockCount = count;
    return true;
}
