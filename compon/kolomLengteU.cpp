// The column length of a stored text edit.
#include "compon/kolomLengteU.h"

#include <QToolTip>
#include <QValidator>
#include <algorithm>

#include "All/widgets/zylControls.h"
#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "DataAccess/zylSchema.h"
#include "compon/guardedU.h"

namespace {

constexpr const char* kVol =
    "Hier passen hoogstens %d tekens in (een letter als ß of é telt voor twee)";

int Bytes(const QString& tekst) {
  return static_cast<int>(tekst.toUtf8().size());
}

// The edit's length, a child of the edit: a text that grows past it is
// refused. A text at least as long that was put in (and so accepted) stays
// acceptable while it only shrinks, so a value stored before can be mended.
class TKolomValidator : public QValidator {
 public:
  TKolomValidator(QLineEdit* edit, int bytes, std::vector<std::string> kolommen, bool heel)
      : QValidator(edit), bytes_(bytes), heel_(heel), kolommen_(std::move(kolommen)) {}

  State validate(QString& input, int& /*pos*/) const override {
    if (heel_) return Acceptable;
    const int n = Bytes(input);
    return n <= bytes_ || n <= vorige_ ? Acceptable : Invalid;
  }

  int bytes_;
  bool heel_;       // judged whole by the field's rule, not stopped while typed
  int vorige_ = 0;  // the bytes of the text the edit holds
  std::vector<std::string> kolommen_;
};

const TKolomValidator* ValidatorVan(const QLineEdit* edit) {
  return dynamic_cast<const TKolomValidator*>(edit->validator());
}

int SchemaLengte(const std::string& kolom) {
  const size_t punt = kolom.find('.');
  ZYL_ASSERT(punt != std::string::npos, "kolom zonder tabel: " + kolom);
  const TSchemaTable* tabel = FindSchemaTable(kZyl2, kolom.substr(0, punt));
  ZYL_ASSERT(tabel != nullptr, "geen tabel voor kolom " + kolom);
  const TSchemaField* veld = tabel->FindField(kolom.substr(punt + 1));
  ZYL_ASSERT(veld != nullptr && veld->type == TSchemaType::String && veld->size > 0,
             "geen tekstkolom " + kolom);
  return veld->size;
}

TKolomValidator* MaakValidator(QLineEdit* edit, const std::vector<std::string>& kolommen, int voor,
                               bool heel) {
  ZYL_ASSERT(!kolommen.empty(), "kolomlengte zonder kolom");
  ZYL_ASSERT(edit->validator() == nullptr, "kolomlengte voor een edit met een validator");
  int bytes = SchemaLengte(kolommen.front());
  for (const std::string& kolom : kolommen)
    bytes = std::min(bytes, SchemaLengte(kolom));
  bytes -= voor;
  ZYL_ASSERT(bytes > 0, "geen ruimte in " + kolommen.front());
  auto* validator = new TKolomValidator(edit, bytes, kolommen, heel);
  edit->setValidator(validator);
  return validator;
}

}  // namespace

void GeefKolomGrens(QLineEdit* edit, const std::vector<std::string>& kolommen, int voor) {
  MaakValidator(edit, kolommen, voor, true);
}

void GeefKolomLengte(QLineEdit* edit, const std::vector<std::string>& kolommen, int voor) {
  TKolomValidator* validator = MaakValidator(edit, kolommen, voor, false);
  const int bytes = validator->bytes_;
  validator->vorige_ = Bytes(edit->text());
  Guarded::connect(edit, &QLineEdit::textChanged, validator,
                   [validator](const QString& tekst) { validator->vorige_ = Bytes(tekst); });
  Guarded::connect(edit, &QLineEdit::inputRejected, validator, [edit, bytes] {
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), ToQString(Format(kVol, bytes)),
                       edit);
  });
}

int KolomLengte(const QLineEdit* edit) {
  const TKolomValidator* v = ValidatorVan(edit);
  return v != nullptr ? v->bytes_ : 0;
}

std::vector<std::string> KolommenVan(const QLineEdit* edit) {
  const TKolomValidator* v = ValidatorVan(edit);
  return v != nullptr ? v->kolommen_ : std::vector<std::string>{};
}
