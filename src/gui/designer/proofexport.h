#pragma once
// A proof PDF written while the window stays alive: the pages go into the PDF on a worker
// thread, a progress dialog over `parent` counts them, and its 取消 stops the writing.
#include <string>

#include "designer/proofpdf.h"

class QWidget;

namespace albumist::gui {

// True when the whole PDF is in place; otherwise false with the reason ("stopped" when the
// customer stopped it), nothing left at the target.
bool ExportProofPdf(QWidget* parent, const ProofPdfRequest& request, std::string& errorMsg);

}  // namespace albumist::gui
