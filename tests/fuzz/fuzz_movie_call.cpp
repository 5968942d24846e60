// A designer page's call as the host receives it: the decoder, and the dispatcher with the real
// command tables of both designers bound to handlers that only note the call. What decodes must
// encode and decode to the same call; a handler runs only with the arguments its command takes.
#include <string>
#include <vector>

#include "designer/commandtable.h"
#include "designer/movierequest.h"
#include "support/fuzzsupport.h"

namespace albumist {
namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // Line ends and tabs are kept as references: the parser would change them otherwise.
      case '\r': out += "&#13;"; break;
      case '\n': out += "&#10;"; break;
      case '\t': out += "&#9;"; break;
      default: out += c;
    }
  }
  return out;
}

// The call as a page writes it.
std::string Encoded(const MovieRequest& request) {
  std::string out = "<invoke name=\"" + Escaped(request.name) + "\" returntype=\"xml\"><arguments>";
  for (const MovieArgument& argument : request.arguments) {
    switch (argument.kind) {
      case MovieArgument::Kind::Text:
        // An element without content is refused by design; an empty text travels as empty CDATA.
        out += argument.text.empty() ? "<string><![CDATA[]]></string>" : "<string>" + Escaped(argument.text) + "</string>";
        break;
      case MovieArgument::Kind::Integer:
        out += "<number>" + std::to_string(argument.number) + "</number>";
        break;
      case MovieArgument::Kind::Invalid:
        out += "<other>x</other>";
        break;
    }
  }
  return out + "</arguments></invoke>";
}

std::string Described(const MovieRequest& request) {
  std::string out = request.name;
  for (const MovieArgument& argument : request.arguments) {
    out += argument.kind == MovieArgument::Kind::Text      ? " T:[" + argument.text + "]"
           : argument.kind == MovieArgument::Kind::Integer ? " I:" + std::to_string(argument.number)
                                                           : std::string(" X");
  }
  return out;
}

struct Designer {
  explicit Designer(const std::vector<CommandSignature>& signatures) : table(signatures) {
    for (const CommandSignature& signature : signatures) {
      table.Bind(signature.name, [this, signature](const std::vector<MovieArgument>& args, std::string& reply) {
        called = table.Find(signature.name);
        argumentCount = args.size();
        reply = "<string>" + signature.name + "</string>";
        return true;
      });
    }
  }

  void Check(const std::string& text, const MovieRequest* decoded) {
    called = nullptr;
    const std::string reply = table.Dispatch(text);
    if (!called) {
      fuzz::Expect(reply.empty(), "a reply without a handler: " + reply);
      return;
    }
    fuzz::Expect(decoded != nullptr, "a handler ran for a call that does not decode");
    fuzz::Expect(called == table.Find(decoded->name), "the handler of another command ran for " + decoded->name);
    fuzz::Expect(argumentCount == called->params.size(), "a handler ran with the wrong number of arguments");
    fuzz::Expect(reply.empty() == (called->result == ResultKind::Flag), "a flag command replied or a text one did not");
  }

  CommandTable table;
  const CommandSignature* called = nullptr;
  size_t argumentCount = 0;
};

}  // namespace
}  // namespace albumist

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace albumist;
  fuzz::SetUpOnce();
  static Designer work(WorkDesignerCommands());
  static Designer photo(PhotoDesignerCommands());
  const std::string text(fuzz::AsText(data, size));

  MovieRequest request;
  const bool decodes = DecodeMovieRequest(text, request);
  if (decodes) {
    const std::string encoded = Encoded(request);
    MovieRequest again;
    fuzz::Expect(DecodeMovieRequest(encoded, again), "the call as encoded does not decode: " + encoded);
    fuzz::ExpectSameText(Described(request), Described(again), "the call changes when encoded again");
  }
  work.Check(text, decodes ? &request : nullptr);
  photo.Check(text, decodes ? &request : nullptr);
  return 0;
}
