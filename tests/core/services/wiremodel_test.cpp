// The shop's messages written and read straight from the model's property tables.
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/fileutils.h"
#include "model/catalogue.h"
#include "model/printingorder.h"
#include "model/workmodel.h"
#include "model/xmlpersistent.h"
#include "services/accountservicetypes.h"
#include "services/printservicetypes.h"
#include "services/soapclient.h"
#include "services/soapmessage.h"
#include "services/tmpservicetypes.h"
#include "support/modelfill.h"
#include "support/storedxml.h"

namespace albumist {
namespace {

// Writes obj as the element "Message" in soap::kWireStyle into a fresh string. The fixture tests
// compare this text byte for byte, so a change of style or element name changes every comparison.
std::string WriteMessage(const TMPersistent& obj) {
  std::string text;
  XmlWriter out(text, soap::kWireStyle);
  soap::FieldWriter writer(out);
  writer("Message", obj);
  return text;
}

// Fails with "not XML" when pugixml cannot parse the buffer. Otherwise success means the
// FieldReader left error empty. markOmitted is passed through: the omission test shows that with
// true, elements missing from the text stay out when the object is written again.
bool ReadMessage(const std::string& text, TMPersistent& obj, bool markOmitted, std::string& error) {
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) {
    error = "not XML";
    return false;
  }
  soap::FieldReader reader(doc, error, markOmitted);
  reader("Message", obj);
  return error.empty();
}

// Every model class that travels in a message, as the root of its message.
const TMClassInfo& (*const kMessages[])() = {&TBook::StaticClassInfo, &TProductsInfo::StaticClassInfo,
                                             &TPrintingOrder::StaticClassInfo, &TFontsClass::StaticClassInfo};

// Creates a fresh instance from the class info and fills it with distinct values, with lists three
// deep. Properties that stay off the wire are skipped. Each call starts its counter at 0, so
// repeated calls for one class start from the same count.
std::unique_ptr<TMPersistent> FilledMessage(const TMClassInfo& info) {
  std::unique_ptr<TMPersistent> obj = info.Create();
  int counter = 0;
  test::FillDistinct(*obj, counter, {.listDepth = 3, .skipNotOnWire = true});
  return obj;
}

TEST(WireModel, EveryMessageRoundTripsByteForByte) {
  for (auto info : kMessages) {
    SCOPED_TRACE(std::string(info().Name()));
    std::unique_ptr<TMPersistent> original = FilledMessage(info());
    const std::string wire = WriteMessage(*original);
    // The same bytes are read both with and without omission marks, and both readings must
    // reproduce the wire text and the original model.
    for (bool markOmitted : {false, true}) {
      std::unique_ptr<TMPersistent> read = info().Create();
      std::string error;
      ASSERT_TRUE(ReadMessage(wire, *read, markOmitted, error)) << error;
      // wire -> model -> wire, and model -> wire -> model (compared in the stored form).
      EXPECT_EQ(WriteMessage(*read), wire);
      EXPECT_EQ(albumist::test::StoredXml("Root", *read), albumist::test::StoredXml("Root", *original));
    }
  }
}

// The filled messages as the former hand-written message structs wrote them: the shop is a peer
// that must keep understanding every byte.
TEST(WireModel, FilledMessagesKeepTheirBytes) {
  for (auto info : kMessages) {
    SCOPED_TRACE(std::string(info().Name()));
    std::string expected;
    // Each class has its own fixture, wiredata/<class name>.xml under the source folder. A missing
    // file fails the assertion for that class only.
    ASSERT_TRUE(ReadTextFile(std::string(ALBUMIST_SOURCE_DIR) + "/tests/core/services/wiredata/" +
                                 std::string(info().Name()) + ".xml",
                             expected));
    EXPECT_EQ(WriteMessage(*FilledMessage(info())), expected);
  }
}

// Fills the wire types that have no model class (request wrappers, answers the model lacks)
// through their own field lists, model-class members through their property tables.
struct DistinctFiller {
  int counter = 0;
  // Every overload increments the shared counter before using it, so no two fields get the same
  // value. For example, an int32 filled when the counter is 2 becomes -3 * 1000 - 7 = -3007.
  void operator()(std::string_view, int32_t& v) { v = -(++counter) * 1000 - 7; }
  // The values start above 4000000000, beyond the int32 range, so a signed reading would show up
  // as a mismatch.
  void operator()(std::string_view, uint32_t& v) { v = 4000000000u + uint32_t(++counter); }
  void operator()(std::string_view, double& v) { v = ++counter + 0.125; }
  void operator()(std::string_view, bool& v) { v = ++counter % 2 == 0; }
  // Each string holds markup characters and non-ASCII text, so escaping and encoding are exercised
  // in every message.
  void operator()(std::string_view, std::string& v) { v = "w" + std::to_string(++counter) + " <&> 文字"; }
  // Gets the string through v.Assign(), then fills it like a plain string.
  void operator()(std::string_view name, soap::Assignable<std::string>& v) { (*this)(name, v.Assign()); }
  // Model members continue the same counter, with the same options as FilledMessage.
  void operator()(std::string_view, TMPersistent& object) {
    test::FillDistinct(object, counter, {.listDepth = 3, .skipNotOnWire = true});
  }
};

// Fills a request through its own field list, writes it under "urn:test", reads it back, and
// requires the second write to match the first.
template <class Wire>
void ExpectRequestRoundTrip() {
  SCOPED_TRACE(Wire::kTypeName);
  Wire original;
  DistinctFiller filler;
  Wire::Fields(original, filler);
  const std::string wire = soap::WriteSoapRequest("urn:test", original);
  Wire read;
  std::string error;
  ASSERT_TRUE(soap::ReadSoapRequest(wire, read, error)) << error;
  EXPECT_EQ(soap::WriteSoapRequest("urn:test", read), wire);
}

// Same as for requests, but the value is wrapped as the response to operation "Op" and must be
// read back under that operation name.
template <class Answer>
void ExpectAnswerRoundTrip() {
  SCOPED_TRACE(Answer::kTypeName);
  Answer original;
  DistinctFiller filler;
  Answer::Fields(original, filler);
  const std::string wire = soap::WriteSoapResponse("urn:test", "Op", original);
  Answer read;
  std::string error;
  ASSERT_TRUE(soap::ReadSoapResponse(wire, "Op", read, error)) << error;
  EXPECT_EQ(soap::WriteSoapResponse("urn:test", "Op", read), wire);
}

TEST(WireModel, EveryHandDeclaredWireTypeRoundTrips) {
  ExpectRequestRoundTrip<tmpsvc::GetTemplateRequest>();
  ExpectRequestRoundTrip<tmpsvc::CreateNewWorkRequest>();
  ExpectRequestRoundTrip<tmpsvc::CreateNewWorkAndAddToCartRequest>();
  ExpectRequestRoundTrip<tmpsvc::CreateNewWorkAndPostOrderRequest>();
  ExpectRequestRoundTrip<tmpsvc::WorkCompleteRequest>();
  ExpectRequestRoundTrip<tmpsvc::HttpUploadWorkCompleteRequest>();
  ExpectRequestRoundTrip<printsvc::SavePrintingOrderRequest>();
  ExpectRequestRoundTrip<printsvc::SavePrintingOrderCompleteRequest>();
  ExpectRequestRoundTrip<regsvc::AuthUserRequest>();
  ExpectRequestRoundTrip<regsvc::AuthUser2Request>();
  ExpectRequestRoundTrip<regsvc::ClientUserRegRequest>();
  ExpectAnswerRoundTrip<tmpsvc::ClientConfig>();
  ExpectAnswerRoundTrip<regsvc::ClientUser>();
}

// Every request the client sends, filled with distinct values, byte for byte as the shop reads it.
template <class... Requests>
std::string WriteFilledRequests() {
  std::string all;
  // Each request gets a fresh filler, so each one's values count again from 1. Each envelope is
  // followed by a newline.
  auto write = [&all]<class Request>(Request request) {
    DistinctFiller filler;
    Request::Fields(request, filler);
    all += soap::WriteSoapRequest("urn:test", request) + "\n";
  };
  (write(Requests{}), ...);
  return all;
}

TEST(WireModel, EveryRequestKeepsItsBytes) {
  const std::string written =
      WriteFilledRequests<tmpsvc::GetTemplateRequest, tmpsvc::GetSupFontsRequest, tmpsvc::GetProductListRequest,
                          tmpsvc::GetClientConfigRequest, tmpsvc::CreateNewWorkRequest,
                          tmpsvc::CreateNewWorkAndAddToCartRequest, tmpsvc::CreateNewWorkAndPostOrderRequest,
                          tmpsvc::WorkCompleteRequest, tmpsvc::HttpUploadWorkCompleteRequest,
                          printsvc::SavePrintingOrderRequest, printsvc::SavePrintingOrderCompleteRequest,
                          regsvc::AuthUserRequest, regsvc::AuthUser2Request, regsvc::AuthUser3Request,
                          regsvc::GetOnceRequest, regsvc::ClientUserRegRequest>();
  std::string expected;
  ASSERT_TRUE(ReadTextFile(std::string(ALBUMIST_SOURCE_DIR) + "/tests/core/services/wiredata/Requests.txt", expected));
  EXPECT_EQ(written, expected);
}

// Whole envelopes as the client and the shop write them, and each read back and written again.
TEST(WireModel, EnvelopesKeepTheirBytes) {
  tmpsvc::CreateNewWorkAndAddToCartRequest request;
  DistinctFiller filler;
  tmpsvc::CreateNewWorkAndAddToCartRequest::Fields(request, filler);
  std::unique_ptr<TMPersistent> fonts = FilledMessage(TFontsClass::StaticClassInfo());
  struct Case {
    const char* fixture;
    std::string written;
  };
  // The namespace, fault text and address contain &, <, >, quotes and CRLF, so the escaping in
  // each kind of envelope is pinned by its fixture.
  const Case cases[] = {
      {"Request", soap::WriteSoapRequest("urn:a&b", request)},
      {"Answer", soap::WriteSoapResponse(tmpsvc::kNamespace, "GetSupFonts", static_cast<TFontsClass&>(*fonts))},
      {"Fault", soap::WriteSoapFault("no <such> work & \"none\"\r\nat all", "soap:Sender")},
      {"Description", soap::MakeServiceWsdl(tmpsvc::kService, "http://127.0.0.1:8080/a?x=1&y=<2>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    std::string expected;
    ASSERT_TRUE(ReadTextFile(std::string(ALBUMIST_SOURCE_DIR) + "/tests/core/services/wiredata/" + c.fixture + ".xml",
                             expected));
    EXPECT_EQ(c.written, expected);
  }

  tmpsvc::CreateNewWorkAndAddToCartRequest readRequest;
  std::string error;
  // Only the request and the answer are read back and written again; the fault and the description
  // are checked by their bytes alone.
  ASSERT_TRUE(soap::ReadSoapRequest(cases[0].written, readRequest, error)) << error;
  EXPECT_EQ(soap::WriteSoapRequest("urn:a&b", readRequest), cases[0].written);
  TFontsClass readFonts;
  ASSERT_TRUE(soap::ReadSoapResponse(cases[1].written, "GetSupFonts", readFonts, error)) << error;
  EXPECT_EQ(soap::WriteSoapResponse(tmpsvc::kNamespace, "GetSupFonts", readFonts), cases[1].written);
}

TEST(WireModel, OmittedOptionalElementsStayOutUntilTheyHoldAValue) {
  albumist::Photo photo;
  // BorderSrc and MaskSrc are marked as omitted. PhotoSrc is not marked, so it is written even
  // though it is empty.
  soap::OmitOnWire(photo, &albumist::Photo::BorderSrc, &albumist::Photo::MaskSrc);
  photo.MaskSrc = "mask.png";  // a plain assignment is never lost
  const std::string text = WriteMessage(photo);
  EXPECT_NE(text.find("<PhotoSrc></PhotoSrc>"), std::string::npos) << "not marked: written though empty";
  EXPECT_EQ(text.find("BorderSrc"), std::string::npos);
  EXPECT_NE(text.find("<MaskSrc>mask.png</MaskSrc>"), std::string::npos);

  // A server reading it keeps the omission, also in a copy; a client writes every element.
  albumist::Photo kept;
  std::string error;
  ASSERT_TRUE(ReadMessage(text, kept, true, error)) << error;
  EXPECT_EQ(WriteMessage(kept), text);
  // The omission survives CloneObject, so the copy writes the same text.
  EXPECT_EQ(WriteMessage(*CloneObject(kept)), text);
  albumist::Photo client;
  ASSERT_TRUE(ReadMessage(text, client, false, error)) << error;
  // Read without marks, the missing BorderSrc comes back as an empty element.
  EXPECT_NE(WriteMessage(client).find("<BorderSrc></BorderSrc>"), std::string::npos);

  EXPECT_THROW(soap::OmitOnWire(photo, &albumist::Photo::cutX), std::logic_error);  // a required element
  EXPECT_THROW(soap::OmitOnWire(photo, &TBookEditModelBase::X), std::logic_error);
}

TEST(WireModel, LocalPropertiesStayOffTheWireAndRenamedOnesTakeTheirWireName) {
  TProductsInfo info;
  // prodinfo_pctid and pp_sortno must not appear in the text at all. pbt_Remarks travels as
  // pbt_remarks and is read back into pbt_Remarks.
  info.listProduct.Add().prodinfo_pctid = 42;
  info.liPicSize.Add().pp_sortno = "S9";
  info.liBindType.Add().pbt_Remarks = "锁线";
  const std::string text = WriteMessage(info);
  EXPECT_EQ(text.find("prodinfo_pctid"), std::string::npos);
  EXPECT_EQ(text.find("pp_sortno"), std::string::npos);
  EXPECT_NE(text.find("<pbt_remarks>锁线</pbt_remarks>"), std::string::npos);
  TProductsInfo read;
  std::string error;
  ASSERT_TRUE(ReadMessage(text, read, false, error)) << error;
  ASSERT_EQ(read.liBindType.size(), 1u);
  EXPECT_EQ(read.liBindType[0].pbt_Remarks, "锁线");
}

TEST(WireModel, OptionalPropertiesFitTheOmissionMarks) {
  // Walks depth first from every message root, pushing the item class of each object list, so
  // nested classes are checked too.
  std::vector<const TMClassInfo*> pending;
  for (auto info : kMessages) pending.push_back(&info());
  while (!pending.empty()) {
    const TMClassInfo* info = pending.back();
    pending.pop_back();
    const auto& props = info->Props();
    for (size_t i = 0; i < props.size(); ++i) {
      if (props[i]->wire == TMWireRule::Optional) {
        // Every Optional property must sit at an index below 64. For example, an optional property
        // at index 64, the 65th, fails with its class and property name.
        EXPECT_LT(i, 64u) << info->Name() << "." << props[i]->name;
      }
      if (props[i]->kind == TMPropKind::ObjectList) pending.push_back(&props[i]->itemClass());
    }
  }
}

}  // namespace
}  // namespace albumist
