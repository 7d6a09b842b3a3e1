// Roots of the object model and the exception hierarchy.
#include "All/zylBase.h"

#include "All/errorCauseU.h"
#include "All/zylFormat.h"

TClass TObject::StaticClass() {
  // Built on the first call, so it is ready even for static objects made before main. Its address
  // is the class's identity, which InheritsFrom compares.
  static const TClassInfo info{"TObject", nullptr, &zyl_detail::CreateOf<TObject>};
  return &info;
}

static std::string AssertionText(const std::string& message, const char* file, int line) {
  std::string base = file;
  auto slash = base.find_last_of('/');
  if (slash != std::string::npos) base = base.substr(slash + 1);
  return message + " (" + base + ", regel " + std::to_string(line) + ")";
}

EZylAssertion::EZylAssertion(const std::string& message, const char* file, int line)
    : EZylError(AssertionText(message, file, line)), file_(file), line_(line) {}

void ZylAssertFailed(const char* condition, const std::string& message, const char* file,
                     int line) {
  // ZYL_ASSERT without a second argument passes an empty message; the condition's source text then
  // takes its place.
  throw EZylAssertion(message.empty() ? std::string("Assertion failed: ") + condition : message,
                      file, line);
}

std::string ErrorMessageText(const std::exception& e, std::string_view format) {
  std::string text = e.what();
  // Any other std::exception gives nullptr here and is shown without a code or cause.
  const auto* zyl = dynamic_cast<const EZylError*>(&e);
  if (zyl != nullptr && zyl->Code() != 0) text += "\nFoutcode: " + std::to_string(zyl->Code());
  text = Format(format, text);
  const std::string sentence = zyl != nullptr ? CauseSentence(zyl->Cause()) : std::string();
  return sentence.empty() ? text : sentence + "\n\n" + text;
}
