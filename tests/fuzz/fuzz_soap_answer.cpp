// The shop's SOAP answers as the service clients read them, each with what the client makes of
// it: the envelope, a fault, every result type the clients ask for, the catalogue's preparation,
// a template's resource list, the login answer's upload values and the service description's
// endpoint. Every answer that reads is written as the shop would answer it and must read back
// to the same answer; a model answer read straight from its text must read so through a tree.
#include <string>

#include "model/catalogue.h"
#include "model/workmodel.h"
#include "services/accountservicetypes.h"
#include "services/catalogueconvert.h"
#include "services/downloadlists.h"
#include "services/printservicetypes.h"
#include "services/soapclient.h"
#include "services/soapmessage.h"
#include "services/tmpservicetypes.h"
#include "support/fuzzsupport.h"
#include "upload/uploadcommandline.h"

namespace albumist {
namespace {

// An answer read without a tree must be one the tree reads, to the same object.
template <class Result>
void SameWithoutTree(const soap::ServiceDescription& service, const std::string& operation, const std::string& text) {
  Result plain{};
  if (!soap::ReadPlainAnswer(text, operation, plain)) return;
  Result tree{};
  std::string error;
  fuzz::Expect(soap::ReadSoapResponseFromTree(text, operation, tree, error),
               operation + ": read without a tree, refused through it: " + error);
  fuzz::ExpectSameText(soap::WriteSoapResponse(service.ns, operation, tree),
                       soap::WriteSoapResponse(service.ns, operation, plain),
                       operation + ": read differently without a tree");
}

// Reads the answer of `operation` into a fresh Result, hands it to `use` and checks that the
// shop's form of it reads back the same.
template <class Result, class Use>
void Answer(const soap::ServiceDescription& service, const std::string& operation, const std::string& text, Use use) {
  if constexpr (soap::ModelType<Result>) SameWithoutTree<Result>(service, operation, text);
  Result result{};
  std::string error;
  if (!soap::ReadSoapResponse(text, operation, result, error)) {
    fuzz::Expect(!error.empty(), operation + ": refused without a reason");
    return;
  }
  const std::string first = soap::WriteSoapResponse(service.ns, operation, result);
  Result again{};
  fuzz::Expect(soap::ReadSoapResponse(first, operation, again, error),
               operation + ": the answer as written does not read back: " + error + "\n" + first);
  fuzz::ExpectSameText(first, soap::WriteSoapResponse(service.ns, operation, again),
                       operation + ": the answer changes on its way through the wire");
  use(result);
}

constexpr auto kNothing = [](const auto&) {};

}  // namespace
}  // namespace albumist

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace albumist;
  fuzz::SetUpOnce();
  const std::string text(fuzz::AsText(data, size));

  soap::SoapEnvelope envelope;
  std::string error;
  if (envelope.Parse(text, error) && envelope.IsFault()) (void)envelope.FaultReason();

  Answer<TBook>(tmpsvc::kService, "GetTemplate", text, [](const TBook& book) {
    (void)MaterialTasks(WorkResourceKeys(book), 0.5);
  });
  Answer<TMObjectList<p_supFonts>>(tmpsvc::kService, "GetSupFonts", text, [](const TMObjectList<p_supFonts>& fonts) {
    std::vector<std::string> files;
    for (const p_supFonts& font : fonts) files.push_back(font.FontFilePath);
    (void)FontTasks(files, InstalledFontNames({"宋体", "Noto Sans CJK SC"}));
  });
  Answer<int32_t>(tmpsvc::kService, "CreateNewWorkAndAddToCart", text, kNothing);
  Answer<std::string>(tmpsvc::kService, "HttpUploadWorkComplete", text, kNothing);
  Answer<TProductsInfo>(tmpsvc::kService, "GetProductList", text, [](TProductsInfo& catalogue) {
    std::string why;
    if (PrepareServiceCatalogue(catalogue, "101*20*10@102*30*20 103*x*1", why)) (void)ProductThumbTasks(catalogue);
  });
  Answer<tmpsvc::ClientConfig>(tmpsvc::kService, "GetClientConfig", text, kNothing);
  Answer<std::string>(printsvc::kService, "SavePrintingOrder", text, kNothing);
  Answer<std::string>(regsvc::kService, "GetOnce", text, kNothing);
  Answer<regsvc::ClientUser>(regsvc::kService, "AuthUser", text, [](const regsvc::ClientUser& user) {
    (void)UploadCommandLine(UploadManagerArgsOf(user));
  });

  std::string endpoint;
  (void)soap::EndpointFromWsdl(text, tmpsvc::kService.serviceName, tmpsvc::kService.portName, endpoint, error);
  return 0;
}
