#pragma once
// The feature dialogs that the main dialog's buttons open, as rows: a button
// runs its own steps (fields, address check, settings, identity or presence)
// and then opens its row. A row without an opener says the feature is not
// available in this build.
//
// Adding a dialog: give the row its opener in KwatrixFeatures.cpp, as
//     {KwatrixFeature::Consumption, "CConsumos", [] { CConsumos dialog; dialog.DoModal(); }},

namespace kwatrix {

// In the order of their rows.
enum class KwatrixFeature {
    Consumption,     // 1006 "Ver consumos": CConsumos
    EnergyCost,      // 1171 "Energy cost": CAjustePrecios
    AdvancedSetup,   // 1024 "Advanced setup": CAjustarPw27
    WaveformCapture, // 1000 "Waveform capture": CCapturarExcel
    ExportExcel,     // 1159 "Exportar a Excel": CExportarDatosExcel
    Pw31Setup,       // 1196 ".Pw31 setup and view ": Cpw31
};

inline constexpr const char* kNotAvailableText = "This feature is not available in this build.";

struct KwatrixFeatureRow {
    KwatrixFeature feature;
    const char* dialogClass;
    void (*open)(); // nullptr: not in this build
};

const KwatrixFeatureRow& FindKwatrixFeature(KwatrixFeature feature);
// Runs the feature's dialog modally, or says it is not available.
void OpenKwatrixFeature(KwatrixFeature feature);

} // namespace kwatrix
