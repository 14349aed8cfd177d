/*
 * Builds one multi-line report from a request and shows it as an information box. Null strings
 * print as a placeholder, so a partly filled record can be reported too. The request is only read,
 * and its data block stays with its owner.
 */
#include "core/services/DdeStatus.h"

#include "core/services/Busy.h"
#include "core/services/MessageBoxes.h"
#include "winapi/kernel/GlobalMemory.h"

#include <string>

namespace {
// The report keeps to the size of its old buffer, whatever the texts it is given.
constexpr std::size_t MaxReportLength = 3999;

const char* OrNil(LPCSTR text) { return text ? text : "<nil>"; }

const char* StatusText(WORD operation)
{
    switch (operation) {
    case DdeOperationExecute:
        return "Execute";
    case DdeOperationRequest:
        return "Data Request";
    case DdeOperationPoke:
        return "Poke";
    default:
        return "Server";
    }
}
}

void ShowDdeStatus(LPCSTR text, const DdeClientRequest& request)
{
    std::string report = text ? text : "";
    report += "\r\n  Service: ";
    report += OrNil(request.Service);
    report += "\r\n  Topic: ";
    report += OrNil(request.Topic);
    report += "\r\n  Item: ";
    report += OrNil(request.Item);
    report += "\r\n  Data: ";
    report += request.Data ? std::to_string(GlobalSize(request.Data)) + " bytes" : "   Not Available";
    report += "\r\n  Status: ";
    report += StatusText(request.Operation);
    if (request.Wait)
        report += "   Waiting...";
    // The cut drops the tail, so an overlong text costs the status line first.
    if (report.size() > MaxReportLength)
        report.resize(MaxReportLength);
    ShowInfo(report.c_str());
    // Set once ShowInfo has returned, so the box comes first.
    CancelRequested = true;
}
