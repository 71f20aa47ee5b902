// Each seam hands on to the inside that it changes.
#include "framework/Testing.h"

#include <utility>

#include "framework/audio/AudioOutput.h"
#include "framework/audio/Mp3Decoder.h"
#include "framework/files/BundleExecutable.h"
#include "framework/qt/FolderDialog.h"

// Each seam passes its argument on unchanged to the framework's own setter, so the setter's rules,
// such as an empty path or a null function, hold here as well.
void SetBundleExecutableForTesting(const std::string& path) {
  SetBundleExecutable(path);
}

void SetDecoderReadForTesting(DecoderReadFunction read) {
  Mp3Decoder::SetReadFunction(read);
}

void AudioOutputLoseDeviceForTesting() {
  AudioOutputLoseDevice();
}

void AudioOutputDelayDeviceOpensForTesting(int milliseconds) {
  AudioOutputDelayDeviceOpens(milliseconds);
}

// The responder is taken by value and moved on, so the callable is not copied a second time here.
void SetSelectFolderResponderForTesting(SelectFolderResponder responder) {
  SetFolderDialogResponder(std::move(responder));
}
