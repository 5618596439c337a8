#include "colorconv/ConverterSelection.h"

#include "cmm/ProfileRegistry.h"
#include "cmm/XFormCache.h"
#include "colorconv/DynamicProcessor.h"
#include "colorconv/PixelFormatCode.h"
#include "colorconv/StaticKernelTable.h"

#include <QtGlobal>

namespace Tavil::DataStorage {

namespace {

bool carriesRejectedBits(CMM::CMM_PF code)
{
    return (code & (CMM::PF::Bit12 | CMM::PF::FlavorBit)) != 0;
}

} // namespace

SmartPtr<CMM::cProcessing> GetXFormProcessing(const SmartPtr<CMM::cXForm>& xform)
{
    if (!xform || !xform->IsValid()) {
        qCritical("XForm not valid\n");
        return nullptr;
    }
    const CMM::CMM_PF input = xform->GetInputFormat();
    const CMM::CMM_PF output = xform->GetOutputFormat();
    if (carriesRejectedBits(input) || carriesRejectedBits(output)) {
        qCritical("Pixel format not supported\n");
        return nullptr;
    }
    // The reserved bits take no part in the choice. Every field that sets a
    // stride (sample size, colour and extras counts) must match a kernel's
    // code exactly; other codes (channel order bits, two or more extras, a
    // colour count that is not its space's) go to the generic converter,
    // which follows the counts.
    const CMM::CMM_PF unreserved = ~CMM::PF::ReservedMask;
    if (SmartPtr<CMM::cProcessing> kernel = ConvDetail::staticKernel(input & unreserved, output & unreserved, xform))
        return kernel;
    return cDefCMMProcessing::Create(xform);
}

SmartPtr<CMM::cProcessing> GetProcessingCMM(const PixelFormat& input, SmartPtr<CMM::cProfile> inputProfile,
                                            const PixelFormat& output, SmartPtr<CMM::cProfile> outputProfile,
                                            icRenderingIntent intent, icRenderingIntent proofingIntent,
                                            CMM::XFormFlags flags)
{
    const ColorSpace inputSpace = input.channels().colorSpace();
    const ColorSpace outputSpace = output.channels().colorSpace();
    if (inputProfile == outputProfile && inputSpace == outputSpace)
        return nullptr;

    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    if (!inputProfile)
        inputProfile = registry->GetDefault(inputSpace);
    if (!outputProfile)
        outputProfile = registry->GetDefault(outputSpace);
    if (inputProfile == outputProfile && inputSpace == outputSpace)
        return nullptr;
    if (!inputProfile || !outputProfile)
        return nullptr;

    const unsigned inputCode = PixelFormat2CMM_PF(input);
    const unsigned outputCode = PixelFormat2CMM_PF(output);
    if (inputCode == 0 || outputCode == 0)
        return nullptr;

    const SmartPtr<CMM::cXForm> xform = ManagerCMM_XForm()->Get(inputProfile, inputCode, outputProfile, outputCode,
                                                                nullptr, intent, proofingIntent, flags);
    if (!xform || !xform->IsValid())
        return nullptr;
    return GetXFormProcessing(xform);
}

} // namespace Tavil::DataStorage
