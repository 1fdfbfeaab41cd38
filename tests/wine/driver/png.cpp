// The driver's screenshots as PNG files, encoded by the system's imaging
// component (WIC), which Windows has had since Vista and Wine has too.
#include "tests/wine/driver/png.h"

#include <wincodec.h>

namespace driver {
namespace {

// Releases a COM object when it goes out of scope.
template <typename T>
struct Held {
    T* object = nullptr;
    ~Held() {
        if (object) object->Release();
    }
    T* operator->() const { return object; }
};

bool Ok(HRESULT result) { return SUCCEEDED(result); }

}  // namespace

std::string EncodePng(int width, int height, const std::vector<DWORD>& pixels) {
    // Rows of blue, green, red bytes, each padded to whole DWORDs: the padding
    // byte of 0x00RRGGBB would otherwise become an alpha of 0 (transparent).
    const UINT stride = (static_cast<UINT>(width) * 3 + 3) & ~3u;
    std::vector<BYTE> rows(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const DWORD p = pixels[static_cast<size_t>(y) * width + x];
            BYTE* to = &rows[static_cast<size_t>(y) * stride + 3 * x];
            to[0] = static_cast<BYTE>(p);
            to[1] = static_cast<BYTE>(p >> 8);
            to[2] = static_cast<BYTE>(p >> 16);
        }
    }
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::string png;
    {
        Held<IWICImagingFactory> factory;
        Held<IStream> stream;
        Held<IWICBitmapEncoder> encoder;
        Held<IWICBitmapFrameEncode> frame;
        WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
        const bool written =
            Ok(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory.object))) &&
            Ok(CreateStreamOnHGlobal(nullptr, TRUE, &stream.object)) &&
            Ok(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder.object)) &&
            Ok(encoder->Initialize(stream.object, WICBitmapEncoderNoCache)) &&
            Ok(encoder->CreateNewFrame(&frame.object, nullptr)) && Ok(frame->Initialize(nullptr)) &&
            Ok(frame->SetSize(width, height)) && Ok(frame->SetPixelFormat(&format)) &&
            // An encoder that would store another format gets no pixels.
            IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) &&
            Ok(frame->WritePixels(height, stride, static_cast<UINT>(rows.size()), rows.data())) &&
            Ok(frame->Commit()) && Ok(encoder->Commit());
        STATSTG stat{};
        HGLOBAL memory = nullptr;
        if (written && Ok(stream->Stat(&stat, STATFLAG_NONAME)) &&
            Ok(GetHGlobalFromStream(stream.object, &memory))) {
            const void* bytes = GlobalLock(memory);
            if (bytes) {
                png.assign(static_cast<const char*>(bytes),
                           static_cast<size_t>(stat.cbSize.QuadPart));
                GlobalUnlock(memory);
            }
        }
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return png;
}

}  // namespace driver
