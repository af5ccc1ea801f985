// A document's element chain written out for tests to compare.
#pragma once

#include <functional>
#include <string>

class CharStyle;
class DataQK;

// The chain between the frame tags, one token an element, separated by
// blanks: P and /P paragraph tags, S style posts, I pictures, words in
// quotes, _ a space, ? any other element. With `styleCode`, each paragraph
// tag and style post is followed by the code of the character style it
// carries.
std::string ChainText(const DataQK& doc, const std::function<std::string(const CharStyle&)>& styleCode = {});
