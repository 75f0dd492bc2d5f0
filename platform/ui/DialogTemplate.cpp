/*
 * Keeps the process-wide table of dialog templates by id and fills it lazily. Queued registration
 * steps wait until a caller needs them: a lookup asks for one step at a time, while registering,
 * listing and removing run the whole queue first. Function-local statics build the table and the
 * queue on first use, so registration during static initialisation does not depend on the order of
 * source files.
 */
#include "platform/ui/DialogTemplate.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/ui/DeferredRegistration.h"

namespace {

// Templates are handed out by pointer while dialogs run, so each lives in its own
// allocation and a replacement keeps the old one alive until the process ends.
struct Registry {
    std::map<int, std::shared_ptr<const DialogTemplate>> byId;
    std::vector<std::shared_ptr<const DialogTemplate>> retired;
};

DeferredRegistration& Deferred() {
    static DeferredRegistration deferred;
    return deferred;
}

Registry& RegistryAsItIs() {
    static Registry registry;
    return registry;
}

// The whole registry: every deferred step run.
Registry& TheRegistry() {
    Deferred().RunAll();
    return RegistryAsItIs();
}

} // namespace

void RegisterDialogTemplatesOnFirstUse(std::vector<std::function<void()>> steps) {
    Deferred().Defer(std::move(steps));
}

void RegisterDialogTemplate(DialogTemplate dialogTemplate) {
    Registry& r = TheRegistry();
    auto entry = std::make_shared<const DialogTemplate>(std::move(dialogTemplate));
    auto& slot = r.byId[entry->id];
    // A new id starts with an empty slot. Registering id 100 twice moves the first template to the
    // retired list, so a pointer from FindDialogTemplate stays valid.
    if (slot) r.retired.push_back(slot);
    slot = std::move(entry);
}

void RegisterDialogTemplates(const std::vector<DialogTemplate>& table) {
    for (const DialogTemplate& t : table)
        RegisterDialogTemplate(t);
}

// Deferred steps run only until one has registered the template looked for.
const DialogTemplate* FindDialogTemplate(int id) {
    const Registry& r = RegistryAsItIs();
    for (;;) {
        if (auto it = r.byId.find(id); it != r.byId.end()) return it->second.get();
        if (!Deferred().RunNext()) return nullptr;
    }
}

std::vector<int> DialogTemplateIds() {
    std::vector<int> ids;
    for (const auto& [id, entry] : TheRegistry().byId)
        ids.push_back(id);
    return ids;
}

void UnregisterDialogTemplate(int id) {
    // Pending steps run before the removal; otherwise one could bring the template back later.
    Registry& r = TheRegistry();
    auto it = r.byId.find(id);
    if (it == r.byId.end()) return;
    r.retired.push_back(it->second);
    r.byId.erase(it);
}

GridSize DialogClientPixels(const DialogTemplate& t) {
    int width = t.width;
    int height = t.height;
    if (width <= 0 || height <= 0) {
        int right = 0;
        int bottom = 0;
        for (const ControlTemplate& c : t.controls) {
            right = std::max(right, c.col + c.width);
            bottom = std::max(bottom, c.row + c.height);
        }
        // One spare unit is added: a control at column 5 with width 10 gives 16 units, so 128
        // pixels.
        if (width <= 0) width = right + 1;
        if (height <= 0) height = bottom + 1;
    }
    return {width * kGridUnitPixels, height * kGridUnitPixels};
}

GridSize ControlPixels(const ControlTemplate& c) {
    return {std::max(c.width, 1) * kGridUnitPixels, std::max(c.height, 1) * kGridUnitPixels};
}
