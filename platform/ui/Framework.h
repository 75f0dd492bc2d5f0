#pragma once
// Everything a dialog source uses from the dialog model, in one include, as the
// framework's own precompiled header gave it.

#include "platform/ui/Afx.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/WaitCursor.h"
