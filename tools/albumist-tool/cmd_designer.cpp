// Designer host commands: a text picture as the movie would get it, a proof PDF of a preview.
#include <ostream>

#include "command.h"
#include "designer/previewfolder.h"
#include "designer/proofpdf.h"
#include "designer/textdescription.h"
#include "designer/textimage.h"

namespace albumist::tool {
namespace {

// text-image FILE DESCRIPTION: renders the PText description (XML) into FILE.
int TextImageCommand(Context& ctx) {
  if (ctx.args.size() != 2) return UsageError(ctx, "text-image");
  PText text;
  std::string imageName, errorMsg;
  if (!ReadTextDescription(ctx.args[1], text, imageName, errorMsg)) return Fail(ctx, errorMsg);
  const std::string& file = ctx.args[0];
  const size_t slash = file.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash);
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  if (!RenderTextImage(name, folder, text, true)) return Fail(ctx, "cannot write " + file);
  ctx.out << file << " " << text.FontFamily << "\n";
  return 0;
}

const Registration kTextImage("text-image", "FILE PTEXT_XML", TextImageCommand);

// proof-pdf PREVIEW_FOLDER PDF [TITLE]: the preview's pictures as a proof PDF, a page each.
int ProofPdfCommand(Context& ctx) {
  if (ctx.args.size() < 2 || ctx.args.size() > 3) return UsageError(ctx, "proof-pdf");
  ProofPdfRequest request;
  request.pictures = PreviewPictures(ctx.args[0]);
  request.captions = ProofCaptions(ReadPreviewLayout(ctx.args[0]).booktype, static_cast<int>(request.pictures.size()));
  request.target = ctx.args[1];
  request.title = ctx.args.size() > 2 ? ctx.args[2] : "";
  std::string errorMsg;
  if (!WriteProofPdf(request, nullptr, errorMsg)) return Fail(ctx, errorMsg);
  ctx.out << request.target << " " << request.pictures.size() << " pages\n";
  return 0;
}

const Registration kProofPdf("proof-pdf", "PREVIEW_FOLDER PDF [TITLE]", ProofPdfCommand);

}  // namespace
}  // namespace albumist::tool
