#include "platform/com/ComInterfaces.h"
#include "platform/com/OfficeInterfaces.h"

namespace com {

const IID IID_IUnknown = guidOf(L"{00000000-0000-0000-C000-000000000046}");
const IID IID_IDispatch = guidOf(L"{00020400-0000-0000-C000-000000000046}");
const IID IID_IClassFactory = guidOf(L"{00000001-0000-0000-C000-000000000046}");
const IID IID_IConnectionPoint = guidOf(L"{B196B286-BAB4-101A-B69C-00AA00341D07}");
const IID IID_IConnectionPointContainer = guidOf(L"{B196B284-BAB4-101A-B69C-00AA00341D07}");
const IID IID_IPicture = guidOf(L"{7BF80980-BF32-101A-8BBB-00AA00300CAB}");
const IID IID_IPictureDisp = guidOf(L"{7BF80981-BF32-101A-8BBB-00AA00300CAB}");

const IID IID_IRibbonControl = guidOf(L"{000C0395-0000-0000-C000-000000000046}");
const IID IID_IRibbonExtensibility = guidOf(L"{000C0396-0000-0000-C000-000000000046}");
const IID IID__IDTExtensibility2 = guidOf(L"{B65AD801-ABAF-11D0-BB8B-00A0C90F2744}");
const IID IID_WordApplication = guidOf(L"{00020970-0000-0000-C000-000000000046}");
const IID IID_ExcelApplication = guidOf(L"{000208D5-0000-0000-C000-000000000046}");
const IID IID_PowerPointApplication = guidOf(L"{91493442-5A91-11CF-8700-00AA0060263B}");
const IID IID_WordApplicationEvents = guidOf(L"{00020A01-0000-0000-C000-000000000046}");
const IID IID_ExcelApplicationEvents = guidOf(L"{00024413-0000-0000-C000-000000000046}");
const IID IID_PowerPointApplicationEvents = guidOf(L"{914934C2-5A91-11CF-8700-00AA0060263B}");

}  // namespace com
