// The floor's side in the page (floor.cpp): the canvas set up as the
// tutor's web_device.js sets it up, one paint, and the keys counted.

var FloorDeviceLibrary = {
  $FloorDevice: {
    context: null,
    keys: 0
  },

  floor_start__deps: ['$FloorDevice'],
  floor_start: function (widthPtr, heightPtr) {
    var canvas = document.getElementById('screen');
    if (!canvas) return 0;
    var context = canvas.getContext('2d', {alpha: false});
    if (!context) return 0;
    var ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    canvas.height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    FloorDevice.context = context;
    window.addEventListener('keydown', function () {
      FloorDevice.keys++;
      document.body.dataset.keys = FloorDevice.keys;
    });
    HEAP32[widthPtr >> 2] = canvas.width;
    HEAP32[heightPtr >> 2] = canvas.height;
    document.body.dataset.program = 'running';
    return 1;
  },

  floor_paint__deps: ['$FloorDevice'],
  floor_paint: function (pixels, width, height) {
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    FloorDevice.context.putImageData(image, 0, 0);
    performance.mark('quindora-first-paint');
  }
};

mergeInto(LibraryManager.library, FloorDeviceLibrary);
