#include "receiving/store/receiving_session.h"

#include "core/report.h"
#include "receiving/store/failure_report.h"

namespace palvo {
namespace {

std::string DoubleClosingBraces(const std::string& value) {
  std::string out;
  for (char c : value) {
    out.push_back(c);
    if (c == '}') out.push_back('}');
  }
  return out;
}

}  // namespace

std::string QuoteConnectValue(const std::string& value) {
  if (value.find_first_of(";{}") == std::string::npos) return value;
  return "{" + DoubleClosingBraces(value) + "}";
}

std::string BuildConnectString(ConnectForm form, const DataStoreConfig& config) {
  // The driver stands in braces in both forms already.
  const std::string driver = "{" + DoubleClosingBraces(config.Driver) + "}";
  const std::string server = QuoteConnectValue(config.Server);
  const std::string db = QuoteConnectValue(config.DB);
  const std::string uid = QuoteConnectValue(config.UID);
  const std::string pwd = QuoteConnectValue(config.PWD);
  if (form == ConnectForm::kExport) {
    return "ODBC;driver=" + driver + ";server=" + server + ";Database=" + db + ";UID=" + uid +
           ";PWD=" + pwd + "; option=128";
  }
  // FreeTDS knows only UID and PWD; the other drivers read them as the same
  // values as User and Password.
  return "ODBC;Driver=" + driver + ";Server=" + server + ";Database=" + db + ";User=" + uid +
         ";Password=" + pwd + ";UID=" + uid + ";PWD=" + pwd + "; option=128";
}

Status OpenReceivingSession(OdbcDatabase& database, ConnectForm form,
                            const DataStoreConfig& config) {
  try {
    if (!database.Open(BuildConnectString(form, config))) {
      Report("Palvo: login failure. Driver=" + config.Driver + ", Database=" + config.DB +
             ", UID=" + config.UID + ", Password provided: yes");
    }
    database.SetQueryTimeout(kQueryTimeoutSeconds);
  } catch (const DbError& error) {
    database.Close();
    Report("Palvo Conduit Open - Could not open Database");
    Report(SourceText(error));
    return status::kOpenSession;
  }
  return status::kOk;
}

}  // namespace palvo
