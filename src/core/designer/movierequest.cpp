#include "designer/movierequest.h"

#include <pugixml.hpp>

#include <sstream>
#include <string_view>

#include "foundation/numbertext.h"
#include "foundation/xmlutils.h"

namespace albumist {
namespace {

bool IsTextNode(const pugi::xml_node& node) {
  return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// White space alone between the argument elements lays the call out; it is no argument.
bool IsLayout(const pugi::xml_node& node) {
  return node.type() == pugi::node_pcdata &&
         std::string_view(node.value()).find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string Markup(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

bool DecodeArgument(const pugi::xml_node& element, MovieArgument& argument) {
  const pugi::xml_node first = element.first_child();
  if (!first) return false;  // an empty element fails the whole call
  if (first.next_sibling() || !IsTextNode(first)) {
    argument.kind = MovieArgument::Kind::Text;
    argument.text = Markup(first);
    return true;
  }
  const std::string name = element.name();
  if (name == "string") {
    argument.kind = MovieArgument::Kind::Text;
    argument.text = first.value();
  } else if (name == "number") {
    const auto number = ParseInt32(first.value(), IntegerForm::CutFraction);
    if (!number) return false;
    argument.number = *number;
    argument.kind = MovieArgument::Kind::Integer;
  }
  return true;
}

}  // namespace

bool DecodeMovieRequest(std::string_view requestText, MovieRequest& request) {
  request = {};
  pugi::xml_document doc;
  if (!doc.load_buffer(requestText.data(), requestText.size(), kXmlReadOptions, pugi::encoding_utf8)) return false;
  const pugi::xml_node invoke = doc.child("invoke");
  if (!invoke || !invoke.attribute("name")) return false;
  request.name = invoke.attribute("name").value();
  for (pugi::xml_node child : invoke.child("arguments").children()) {
    MovieArgument argument;
    if (IsLayout(child)) continue;
    if (child.type() != pugi::node_element) {
      // A stray text between argument elements is a child without markup of its own.
      argument.kind = MovieArgument::Kind::Invalid;
    } else if (!DecodeArgument(child, argument)) {
      return false;
    }
    request.arguments.push_back(std::move(argument));
  }
  return true;
}

// Host calls and replies are fixed templates with their payload inserted as it stands: the
// movies read them unescaped (an image list is markup inside its string element), so they are
// deliberately not written with XmlWriter, which would escape it.
std::string HostCall(std::string_view name) {
  return "<invoke name=\"" + std::string(name) + "\" returntype=\"xml\"><arguments></arguments></invoke>";
}

std::string HostCall(std::string_view name, std::string_view text) {
  return "<invoke name=\"" + std::string(name) + "\" returntype=\"xml\"><arguments><string>" + std::string(text) +
         "</string></arguments></invoke>";
}

std::string HostCall(std::string_view name, int32_t number, std::string_view text) {
  return "<invoke name=\"" + std::string(name) + "\" returntype=\"xml\"><arguments><string>" + std::to_string(number) +
         "</string><string>" + std::string(text) + "</string></arguments></invoke>";
}

std::string TextReply(std::string_view payload) { return "<string>" + std::string(payload) + "</string>"; }

std::string FolderFileReply(std::string_view folder, std::string_view file) {
  return "<string>" + std::string(folder) + "\\" + std::string(file) + "</string>";
}

std::string TextNumberReply(std::string_view text, int32_t number) {
  return "<string>" + std::string(text) + std::to_string(number) + "</string>";
}

}  // namespace albumist
