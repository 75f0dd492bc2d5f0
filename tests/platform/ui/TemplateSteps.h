#pragma once
// The template ids that two registration steps of one program both register.
// Running the steps in order keeps the later template without a word, so a
// dialog would open with another's controls; each step is run here alone on an
// empty registry instead. The caller registers its templates again afterwards.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/DialogTemplate.h"

inline std::vector<std::string> TemplateIdsOfTwoSteps(const std::vector<void (*)()>& steps) {
    for (const int id : DialogTemplateIds())
        UnregisterDialogTemplate(id);
    std::map<int, std::pair<std::size_t, std::string>> first; // step and title
    std::vector<std::string> shared;
    for (std::size_t step = 0; step < steps.size(); ++step) {
        steps[step]();
        for (const int id : DialogTemplateIds()) {
            const std::string title = FindDialogTemplate(id)->title;
            const auto [it, fresh] = first.emplace(id, std::make_pair(step, title));
            if (!fresh)
                shared.push_back("template " + std::to_string(id) + ": step " + std::to_string(it->second.first) +
                                 " (\"" + it->second.second + "\") and step " + std::to_string(step) + " (\"" +
                                 title + "\")");
            UnregisterDialogTemplate(id);
        }
    }
    return shared;
}
