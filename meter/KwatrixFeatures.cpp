/*
 * Maps each feature to a function that builds its dialog and runs it modally. The table is indexed
 * directly by the enum value, and a compile-time check keeps the two in step.
 */
#include "meter/KwatrixFeatures.h"

#include <iterator>

#include "meter/AjustarPw27.h"
#include "meter/AjustePrecios.h"
#include "meter/CapturarExcel.h"
#include "meter/Consumos.h"
#include "meter/ExportarDatosExcel.h"
#include "meter/Pw31.h"
#include "platform/ui/MessageBox.h"

namespace kwatrix {

namespace {

// The lambdas capture nothing, which lets them convert to the plain function pointers the rows
// hold. Each dialog lives only while its opener runs.
constexpr KwatrixFeatureRow kRows[] = {
    {KwatrixFeature::Consumption, "CConsumos", [] { CConsumos dialog; dialog.DoModal(); }},
    {KwatrixFeature::EnergyCost, "CAjustePrecios", [] { CAjustePrecios dialog; dialog.DoModal(); }},
    {KwatrixFeature::AdvancedSetup, "CAjustarPw27", [] { CAjustarPw27 dialog; dialog.DoModal(); }},
    {KwatrixFeature::WaveformCapture, "CCapturarExcel", [] { CCapturarExcel dialog; dialog.DoModal(); }},
    {KwatrixFeature::ExportExcel, "CExportarDatosExcel", [] { CExportarDatosExcel dialog; dialog.DoModal(); }},
    {KwatrixFeature::Pw31Setup, "Cpw31", [] { Cpw31 dialog; dialog.DoModal(); }},
};

// Rows in the order of the features, so that a feature finds its row by its value.
constexpr bool InFeatureOrder() {
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (static_cast<std::size_t>(kRows[i].feature) != i) return false;
    // Catches a missing last row: Pw31Setup is 5, so six rows are required. A feature added after
    // it must replace it here.
    return std::size(kRows) == static_cast<std::size_t>(KwatrixFeature::Pw31Setup) + 1;
}
static_assert(InFeatureOrder());

} // namespace

const KwatrixFeatureRow& FindKwatrixFeature(KwatrixFeature feature) {
    // No bounds check: the argument must be a declared enumerator.
    return kRows[static_cast<std::size_t>(feature)];
}

void OpenKwatrixFeature(KwatrixFeature feature) {
    const KwatrixFeatureRow& row = FindKwatrixFeature(feature);
    if (row.open)
        row.open();
    else
        AfxMessageBox(kNotAvailableText, MB_ICONINFORMATION);
}

} // namespace kwatrix
