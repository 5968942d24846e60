#pragma once
// A proof of a work as a PDF: every page as the preview drew it, one PDF page each, with the
// work's name and the page's caption under it. Customers send such proofs round before they
// order, so the pages are sharp enough to check and small enough to mail.
#include <functional>
#include <string>
#include <vector>

namespace albumist {

struct ProofPdfRequest {
  std::vector<std::string> pictures;  // the pages' pictures, in order
  std::vector<std::string> captions;  // one a picture ("封面", "第1页" …); missing ones are numbered
  std::string title;                  // the work's or product's name, on every page
  std::string target;                 // the PDF file; replaced only when complete
  double dpi = 150;                   // the pictures' pixels per inch on the page
  int longestSide = 3000;             // larger pictures are reduced to this many pixels
  int jpegQuality = 88;
};

// Told after each page; returning false stops the writing (nothing is left behind).
using ProofProgress = std::function<bool(int done, int total)>;

// The preview folder's page pictures ("0.png", "1.png", … as long as they follow each other).
std::vector<std::string> PreviewPictures(const std::string& previewFolder);
// The page captions of a preview of `pictureCount` pictures: a photo book's (type 17) first
// picture is its cover.
std::vector<std::string> ProofCaptions(int booktype, int pictureCount);

// False with a message (a picture that cannot be read, a target that cannot be written, or
// stopped) and no target file; true when the whole PDF is in place.
bool WriteProofPdf(const ProofPdfRequest& request, const ProofProgress& progress, std::string& errorMsg);

}  // namespace albumist
