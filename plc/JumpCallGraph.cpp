/*
 * Prints the cached program as a listing that shows where its jumps and calls lead. Write goes
 * through the blocks once, in ascending order, and Block picks the line by the flow of the type.
 * Between blocks it remembers whether it is inside a subroutine, how far the jumps reach and
 * whether one was made in the current subroutine; end blocks use this to tell a real end from one
 * a jump leads past. Calls mark their targets in the cache, and a marked block opens with a
 * subroutine heading when the walk gets to it.
 */
#include "plc/JumpCallGraph.h"

#include <array>
#include <cstdio>

#include "device/LogicBlock.h"
#include "device/OperandKinds.h"
#include "device/ReportWriter.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "state/Language.h"

namespace {

const Texts6 kTitle = {W("    Gráfica de brincos y llamadas a subrutinas (Call graph)\n"),
                       "    Jump and subroutine call graph\n",
                       "    Sauter et sous-programme graphe d'appel\n",
                       "    Subroutine springen und rufen graph\n",
                       "    Sottoprogramma salto e chiamare il grafico\n",
                       "    Subroutine springen en roepen grafiek\n"};
const Texts6 kLastBlock = {W("    Último bloque utilizado = (%d)\n"),
                           "    Last used instruction number = (%d)\n",
                           W("    dernier numéro utilisé instruction = (%d)\n"),
                           "    letzte Nummer verwendet Anweisung = (%d)\n",
                           "    ultimo numero utilizzato istruzione = (%d)\n",
                           "    laatste nummer gebruikt instructie = (%d)\n"};
const Texts6 kCorruptIndex = {"    Indice a fin de programa corrupto.\n",
                              "    Index to program end is corrupt.\n",
                              "    Indice de la fin du programme est corrompu.\n",
                              W("    Index zum Programmende ist beschädigt.\n"),
                              W("    Indice di fine programma è corrotto.\n"),
                              "    Index einde van het programma is beschadigd.\n"};
const Texts6 kColumns = {W(" #      Instrucción     Notas\n"), " #      Instruction     Notes\n",
                         " #      Instruction     Notes\n",    " #      Anweisung       Notizen\n",
                         " #      Istruzzione     Note\n",     " #      Instructie      Aantekeningen\n"};
const Texts6 kSubroutineStart = {
    "        [ INICIA SUBRUTINA ]    Nombre: [%s]\n", "        [ SUBROUTINE START ]    Name: [%s]\n",
    W("        [ DËBUT ROUTINE ]       Nom: [%s]\n"), "        [ UNTERPROGRAMMSTART ]  Name: [%s]\n",
    "        [ INIZIO SUBROUTINE ]   Nome: [%s]\n",   "        [ subroutine start ]    Naam: [%s]\n"};
const Texts6 kSectionLabel = {"%03d     [%s]  Nombre: [%s]\n", "%03d     [%s]  Name:   [%s]\n",
                              "%03d     [%s]  Nom:    [%s]\n", "%03d     [%s]  Name:   [%s]\n",
                              "%03d     [%s]  Nome:   [%s]\n", "%03d     [%s]  Naam:   [%s]\n"};
// The six wordings take the same arguments in the same order: block number, type name, target
// number, target name, operand text and the inversion flag. A translation that dropped or
// reordered one would make Format read the wrong argument.
const Texts6 kConditionalJump = {
    "%03d     [%s]  ---( Brinco condicional a bloque [%3d] )---> [%s]  operando:%s, inv=[%d]\n\n",
    "%03d     [%s]  ---( Conditional jump to instr.  [%3d] )---> [%s]  operand: %s, inv=[%d]\n\n",
    W("%03d     [%s]  ---( Saut conditionnel à l'inst. [%3d] )---> [%s]  operand: %s, inv=[%d]\n\n"),
    "%03d     [%s]  ---( Bedingter Sprung zum Befehl [%3d] )---> [%s]  operand: %s, inv=[%d]\n\n",
    "%03d     [%s]  ---( Salto condizionato all'istr.[%3d] )---> [%s]  operand.:%s, inv=[%d]\n\n",
    "%03d     [%s]  ---( Conditionele sprong naar in.[%3d] )---> [%s]  operand: %s, inv=[%d]\n\n"};
const Texts6 kJump = {"%03d     [%s]  ---( Brinco a bloque             [%3d] )---> [%s]\n\n",
                      "%03d     [%s]  ---( Jump to instruction         [%3d] )---> [%s]\n\n",
                      W("%03d     [%s]  ---( Sauter à l'instruction      [%3d] )---> [%s]\n\n"),
                      "%03d     [%s]  ---( Springe zur Befehls         [%3d] )---> [%s]\n\n",
                      "%03d     [%s]  ---( Saltare a istruzione        [%3d] )---> [%s]\n\n",
                      "%03d     [%s]  ---( Springen naar instructie    [%3d] )---> [%s]\n\n"};
const Texts6 kNestedCall = {
    "        %03d     [%s]  !!! -ERROR-, No se puede llamar una subrutina dentro de otra subrutina.\n",
    "        %03d     [%s]  !!! -ERROR-, You can not call a subroutine within another subroutine.\n",
    "        %03d     [%s]  !!! -ERREUR-, Vous ne pouvez pas appeler un sous-programme dans une autre "
    "sous-routine.\n",
    W("        %03d     [%s]  !!! -FEHLER-, Sie können ein Unterprogramm in einem anderen Unterprogramm "
      "nicht "
      "nennen.\n"),
    W("        %03d     [%s]  !!! -ERRORE-, Non è possibile chiamare una subroutine all'interno di un'altra "
      "subroutine.\n"),
    "        %03d     [%s]  !!! -FOUT-, No se puede llamar una subrutina dentro de otra subrutina.\n"};
const Texts6 kConditionalCall = {
    "%03d     [%s]  ===( Llamar subrutina condicional[%3d]%s )===> [%s]  operando:%s, inv=[%d]\n",
    "%03d     [%s]  ===( Conditional subroutine call [%3d]%s )===> [%s]  operand: %s, inv=[%d]\n",
    "%03d     [%s]  ===( Appel de sous-r. conditionel[%3d]%s )===> [%s]  operand: %s, inv=[%d]\n",
    "%03d     [%s]  ===( Bedingter Unterprogrammaufru[%3d]%s )===> [%s]  operand: %s, inv=[%d]\n",
    "%03d     [%s]  ===( Condizionale richiamo sottop[%3d]%s )===> [%s]  operand.:%s, inv=[%d]\n",
    "%03d     [%s]  ===( Voorwaardelijke subr. oproep[%3d]%s )===> [%s]  operand: %s, inv=[%d]\n"};
const Texts6 kCall = {"%03d     [%s]  ===( Llamar subrutina en bloque  [%3d]%s )===> [%s]\n",
                      "%03d     [%s]  ===( Subroutine call in block    [%3d]%s )===> [%s]\n",
                      "%03d     [%s]  ===( Appel de sous-routine bloc  [%3d]%s )===> [%s]\n",
                      "%03d     [%s]  ===( Unterprogrammaufruf Block   [%3d]%s )===> [%s]\n",
                      "%03d     [%s]  ===( Chiamata di sottoprogramma  [%3d]%s )===> [%s]\n",
                      "%03d     [%s]  ===( Subroutine oproep blok      [%3d]%s )===> [%s]\n"};
const Texts6 kSubEndPassed = {"%03d     [%s]  <===( Termina subrutina si no hubo brinco   )=== \n\n",
                              "%03d     [%s]  <===( Subroutine ends if no jump            )=== \n\n",
                              "%03d     [%s]  <===( fin sous-routine si aucun saut        )=== \n\n",
                              "%03d     [%s]  <===( Wenn nicht springen Subroutine Enden  )=== \n\n",
                              "%03d     [%s]  <===( Se non saltare fini subroutine        )=== \n\n",
                              "%03d     [%s]  <===( Zo niet springen subroutine uiteinden )=== \n\n"};
const Texts6 kSubEnd = {
    "%03d     [%s]  <===( Termina subrutina    )=== \n", "%03d     [%s]  <===( Subroutine ends      )=== \n",
    "%03d     [%s]  <===( Fin sous-routine     )=== \n", "%03d     [%s]  <===( Unterprogramm Enden  )=== \n",
    "%03d     [%s]  <===( Fine subroutine      )=== \n", "%03d     [%s]  <===( subroutine uiteinden )=== \n"};
const Texts6 kEndPassed = {"%03d     [%s]  ***( Ultima instruccion PLC si no hubo brinco  )***\n",
                           "%03d     [%s]  ***( Last PLC instruction if no jump           )***\n",
                           W("%03d     [%s]  ***( Dernière instruction API si aucun saut    )***\n"),
                           "%03d     [%s]  ***( Letzte Befehl SPS, wenn kein Sprung       )***\n",
                           "%03d     [%s]  ***( Ultima istruzione PLC se niente salti     )***\n",
                           "%03d     [%s]  ***( Laatste instructie CLP als er geen sprong )***\n"};
const Texts6 kEnd = {"%03d     [%s]  ***( Ultima instruccion PLC   )***\n",
                     "%03d     [%s]  ***( Last PLC instruction     )***\n",
                     W("%03d     [%s]  ***( Dernière instruction API )***\n"),
                     "%03d     [%s]  ***( Letzte Befehl SPS        )***\n",
                     "%03d     [%s]  ***( Ultima istruzione CLP    )***\n",
                     "%03d     [%s]  ***( Laatste instructie PLC   )***\n"};

constexpr const char* kStars = "*****************************************************************************"
                               "******************************\n";
constexpr const char* kDashes = "        ----------------------------------------------------------\n";
constexpr const char* kPluses =
    "        +++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++\n";
constexpr const char* kIndent = "        ";
constexpr int kLastProgramIndex = kProgramBlocks - 1;

std::string Name(int nameIndex) {
    return std::string(InstructionTypeName[static_cast<std::size_t>(nameIndex)]);
}

// Holds references to the report, the cache and the label function, so it must not outlive the
// call that builds it. One object serves one listing, as its walk state starts from zero and Write
// does not reset it.
class Graph {
public:
    Graph(ReportWriter& report, BlockCache& cache, int language, float firmware,
          const GraphLabelLookup& label)
        : report_(report), cache_(cache), language_(language), firmware_(firmware), label_(label) {}

    void Write();

private:
    const char* T(const Texts6& texts) const { return Tr6(texts, language_).c_str(); }
    void Put(const std::string& text) { report_.Text(text); }
    // The cached name of a target; blanks for one the walk did not cache.
    std::string CachedName(int index) const {
        // Jump and call targets come straight from block bytes and may point past the cached part,
        // so the index is checked before the labels are touched. Nine blanks keep the brackets
        // around the name at their usual width.
        if (index < 0 || index >= kProgramBlocks || index > cache_.lastIndex) return std::string(9, ' ');
        return cache_.labels[static_cast<std::size_t>(index)].data();
    }
    void Separator(int a) {
        // A blank line goes before the furthest jump target, to show where the skipped blocks end.
        // After an end block it is left out, because EndLines has already spaced the listing.
        // Inside a subroutine the indent is written again, as the one Block wrote now stands on
        // the blank line.
        if (a != 0 && a == furthest_ && FlowOf(cache_.blocks[static_cast<std::size_t>(a - 1)].type) != BlockFlow::End)
            Put(depth_ != 0 ? "\n        " : "\n");
    }
    void Block(int a);
    void JumpLines(int a, const LogicBlock& b, const std::string& operand);
    void CallLines(int a, const LogicBlock& b, const std::string& operand);
    void EndLines(int a);

    ReportWriter& report_;
    BlockCache& cache_;
    int language_;
    float firmware_;
    const GraphLabelLookup& label_;
    // One inside a subroutine, zero in the main program. A heading sets it to 1 and does not count
    // up, so a subroutine that starts before the last one was closed still needs a single end.
    int depth_ = 0;
    // The highest zero-based jump target met so far; it returns to 0 when a subroutine closes.
    int furthest_ = 0;
    // Separates a jump made in this subroutine from a target that furthest_ still holds from the
    // main program, which must not keep the subroutine open.
    bool jumpedInSubroutine_ = false;
};

void Graph::Write() {
    Put(std::string("\n\n\n\n").append(kStars));
    Put(T(kTitle));
    // Printed before the limit below is applied, so a last index of 450 shows as 451, followed by
    // the line about the corrupt index. A program that was not cached shows 0.
    Put(Format(T(kLastBlock), cache_.cached ? cache_.lastIndex + 1 : 0));
    Put(kStars);
    if (cache_.lastIndex > kLastProgramIndex) {
        // Without this limit the loop below would run past the program's 400 blocks.
        cache_.lastIndex = kLastProgramIndex;
        Put(T(kCorruptIndex));
    }
    Put(T(kColumns));
    Put("===     ===========     ========================================\n");
    // Marks left from an earlier listing would print headings for calls that may be gone.
    // CallLines sets them anew during the walk, so a block gets its heading only from a call
    // listed above it.
    cache_.marks.fill(0);
    if (!cache_.cached) return;
    for (int a = 0; a <= cache_.lastIndex; ++a)
        Block(a);
}

void Graph::Block(int a) {
    const LogicBlock& b = cache_.blocks[static_cast<std::size_t>(a)];
    if (cache_.marks[static_cast<std::size_t>(a)]) {
        Put(std::string("\n").append(kDashes));
        Put(Format(T(kSubroutineStart), CachedName(a).c_str()));
        Put(kDashes);
        depth_ = 1;
        jumpedInSubroutine_ = false;
        Put(kIndent);
    } else if (depth_ != 0) {
        Put(kIndent);
    }
    const int number = b.p4 + 1;
    // Built for every block, before its flow is known, so the label function is also asked about
    // blocks that hold no condition. Only the conditional jump and call lines print the text. Four
    // blanks replace the label when no function was given.
    const std::string operand =
        GraphOperandText(b.p3, number) + " (" + (label_ ? label_(b.p3, number) : "    ") + ")";

    const int type = b.type;
    switch (FlowOf(type)) {
    case BlockFlow::Disabled:
        Put(Format("%03d     [%s]\n", a + 1, Name(kNameDisabled).c_str()));
        return;
    case BlockFlow::Comment:
        Put(Format("%03d     [COMMENT     ]\n", a + 1));
        return;
    case BlockFlow::Special:
        Put(Format("%03d     [SPECIAL #%3d]\n", a + 1, type));
        return;
    case BlockFlow::End:
        EndLines(a);
        return;
    case BlockFlow::NoInstruction:
        Put(Format("%03d     [%s]  ***( ?\?\? )***\n", a + 1, Name(kNameNoInstruction).c_str()));
        return;
    case BlockFlow::Jump:
        JumpLines(a, b, operand);
        return;
    case BlockFlow::Call:
        CallLines(a, b, operand);
        return;
    case BlockFlow::Label:
        Separator(a);
        Put(Format(T(kSectionLabel), a + 1, Name(type).c_str(), CachedName(a).c_str()));
        return;
    case BlockFlow::Step:
    case BlockFlow::Empty:
        Separator(a);
        // The type byte itself is the index into the name table here, so a type may be given this
        // flow only if the table has an entry for it. The special blocks above print their number
        // instead.
        Put(Format("%03d     [%s]\n", a + 1, Name(type).c_str()));
        return;
    }
}

void Graph::JumpLines(int a, const LogicBlock& b, const std::string& operand) {
    // The distance counts from the block after the jump, and p2 holds it less one. A jump in block
    // 10 has index 9; with p2 = 0 the target is 9 + 0 + 2 = 11, printed as block 12.
    const int target = a + b.p2 + 2;
    if (b.p1 != 0) {
        Put(Format(T(kConditionalJump), a + 1, Name(b.type).c_str(), target + 1,
                   CachedName(target).c_str(), operand.c_str(), b.p7));
    } else {
        Put(Format(T(kJump), a + 1, Name(b.type).c_str(), target + 1, CachedName(target).c_str()));
    }
    if (target > furthest_) furthest_ = target;
    if (depth_ != 0) jumpedInSubroutine_ = true;
}

void Graph::CallLines(int a, const LogicBlock& b, const std::string& operand) {
    // The zero-based target is split over two bytes: p5 = 1 and p6 = 44 give 1 * 256 + 44 = 300,
    // printed as block 301.
    const int target = b.p5 * 256 + b.p6;
    // Two bytes can name a block outside the program (p5 = 2 already gives 512 or more), so the
    // range is checked before the mark is written. A nested call marks its target too, although
    // its line reports an error.
    if (target >= 0 && target < kProgramBlocks) cache_.marks[static_cast<std::size_t>(target)] = 1;
    const std::string& tag = PlcCoreTag(b.p8, firmware_);
    if (depth_ != 0) {
        Put(kPluses);
        Put(Format(T(kNestedCall), a + 1, Name(b.type).c_str()));
        Put(kPluses);
    } else if (b.p1 != 0) {
        Put(Format(T(kConditionalCall), a + 1, Name(b.type).c_str(), target + 1, tag.c_str(),
                   CachedName(target).c_str(), operand.c_str(), b.p7));
    } else {
        Put(Format(T(kCall), a + 1, Name(b.type).c_str(), target + 1, tag.c_str(),
                   CachedName(target).c_str()));
    }
}

void Graph::EndLines(int a) {
    if (depth_ != 0) {
        // An end block closes the subroutine unless a jump made inside it leads further. With a
        // jump at index 22 and p2 = 3 the target is 27: an end at 25 is only passed, and one at 27
        // closes the subroutine.
        if (a < furthest_ && jumpedInSubroutine_) {
            Put(Format(T(kSubEndPassed), a + 1, Name(kNameSubEnd).c_str()));
        } else {
            Put(Format(T(kSubEnd), a + 1, Name(kNameSubEnd).c_str()));
            Put(std::string(kDashes).append("\n"));
            --depth_;
            // This subroutine's targets must not make later end blocks look as if a jump led past
            // them.
            furthest_ = 0;
        }
        return;
    }
    // In the main program a jump at index 4 with p2 = 3 leads to 9, so an end at 7 is one that can
    // be jumped over, while an end at 9 is the last instruction.
    if (a >= furthest_) {
        Put(Format(T(kEnd), a + 1, Name(kNameProgramEnd).c_str()));
        return;
    }
    Put(Format(T(kEndPassed), a + 1, Name(kNameProgramEnd).c_str()));
    const bool nextIsEnd =
        a < cache_.lastIndex && FlowOf(cache_.blocks[static_cast<std::size_t>(a + 1)].type) == BlockFlow::End;
    // Left out before another end block, so that a run of them stays together.
    if (!nextIsEnd) Put("\n");
}

} // namespace

void WriteJumpCallGraph(ReportWriter& report, BlockCache& cache, int language, float firmwareVersion,
                        const GraphLabelLookup& label) {
    Graph(report, cache, language, firmwareVersion, label).Write();
}
