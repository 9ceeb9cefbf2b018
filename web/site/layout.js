// The drill's size on the page: it fills the space it is given, down to a phone held either way.
// Where a whole number of device pixels per PC-9801 pixel fills that space (within 3 %), the
// canvas shows at that whole scale, pixel for pixel; otherwise the picture is enlarged by the
// smallest whole factor that reaches the size and smoothed down to it (sharp bilinear, as the
// window's --smooth), so only the seams between the machine's pixels blend. It never falls below
// one device pixel per PC-9801 pixel unless the page is narrower than 640 device pixels; where the
// page's height is too small for that (zoomed in, a phone held sideways) the page scrolls.

const WIDTH = 640;
const HEIGHT = 400;
// How much of the space a whole scale may leave empty and still be taken.
const WHOLE_SLACK = 0.97;

// The scale in device pixels per PC-9801 pixel for this space (CSS pixels) and pixel ratio:
// { scale, whole }.
export function scaleFor(width, height, ratio) {
  const deviceWidth = width * ratio;
  const fill = Math.min(deviceWidth / WIDTH, (height * ratio) / HEIGHT);
  // At least one device pixel a pixel, as wide as the page allows.
  const scale = Math.max(fill, Math.min(1, deviceWidth / WIDTH));
  const whole = Math.floor(scale + 1e-9);
  if (whole >= 1 && whole >= scale * WHOLE_SLACK) return { scale: whole, whole: true };
  return { scale, whole: false };
}

export class Layout {
  constructor(canvas, smooth, stage, around) {
    this.canvas = canvas;
    this.smooth = smooth;
    this.smoothContext = smooth.getContext('2d', { alpha: false });
    this.stage = stage;
    this.around = around;  // the page's parts above and below the drill
    this.factor = 0;  // the whole factor of the smoothed picture, 0 while the canvas shows itself
    this.fit = this.fit.bind(this);
    window.addEventListener('resize', this.fit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', this.fit);
  }

  fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, this.stage.clientWidth);
    let height = window.innerHeight;
    for (const el of this.around) height -= el.getBoundingClientRect().height;
    // When the rest of the page takes most of the window (zoomed in), the drill takes the whole
    // window's height and the page scrolls.
    if (height < window.innerHeight * 0.5) height = window.innerHeight;
    const { scale, whole } = scaleFor(width, Math.max(1, height - 4), ratio);
    const cssWidth = Math.round(WIDTH * scale) / ratio;
    const cssHeight = Math.round(HEIGHT * scale) / ratio;
    for (const el of [this.canvas, this.smooth]) {
      el.style.width = cssWidth + 'px';
      el.style.height = cssHeight + 'px';
    }
    this.stage.style.minHeight = cssHeight + 'px';
    const factor = whole || scale < 1 ? 0 : Math.ceil(scale);
    this.canvas.classList.toggle('shrunk', scale < 1);
    this.canvas.hidden = factor !== 0;
    this.smooth.hidden = factor === 0;
    if (factor !== this.factor) {
      this.factor = factor;
      if (factor) {
        this.smooth.width = WIDTH * factor;
        this.smooth.height = HEIGHT * factor;
        this.copy(0, HEIGHT);
      }
    }
    this.shown = { scale, whole, cssWidth, cssHeight };
  }

  // Rows top to top + rows - 1 of the canvas, enlarged pixel for pixel into the smoothed one.
  copy(top, rows) {
    if (!this.factor) return;
    const f = this.factor;
    this.smoothContext.imageSmoothingEnabled = false;
    this.smoothContext.drawImage(this.canvas, 0, top, WIDTH, rows, 0, top * f, WIDTH * f, rows * f);
  }
}
