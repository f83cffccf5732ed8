// The browser's side of platform/web: text drawn by the browser into GL textures, Web
// Audio, vibration, links, and the saved-progress folder kept in IndexedDB.
mergeInto(LibraryManager.library, {
  // Text: the browser's own font engine draws the label white on clear into a canvas,
  // which becomes the texture `texture` (rows top first, as the desktop's text is).
  $bulwarkText: { canvas: null, context: null, family: '"DejaVu Sans", "Noto Sans", Roboto, Arial, sans-serif' },
  bulwark_text_line_height_per_point__deps: ["$bulwarkText"],
  bulwark_text_line_height_per_point: function () {
    if (!bulwarkText.canvas) {
      bulwarkText.canvas = document.createElement("canvas");
      bulwarkText.context = bulwarkText.canvas.getContext("2d", { willReadFrequently: false });
    }
    const c = bulwarkText.context;
    c.font = "100px " + bulwarkText.family;
    const m = c.measureText("Mg");
    const height = (m.fontBoundingBoxAscent || 80) + (m.fontBoundingBoxDescent || 20);
    return height / 100;
  },
  bulwark_text_render__deps: ["$bulwarkText", "bulwark_text_line_height_per_point"],
  bulwark_text_render: function (textPtr, pixelSize, bold, texture, sizeOut) {
    if (!bulwarkText.canvas) _bulwark_text_line_height_per_point();
    const lines = UTF8ToString(textPtr).split("\n");
    const c = bulwarkText.context;
    const points = Math.max(1, Math.round(pixelSize / _bulwark_text_line_height_per_point()));
    const font = (bold ? "bold " : "") + points + "px " + bulwarkText.family;
    c.font = font;
    let width = 1;
    for (const line of lines) width = Math.max(width, Math.ceil(c.measureText(line).width));
    const height = Math.max(1, pixelSize * lines.length);
    const canvas = bulwarkText.canvas;
    canvas.width = width;
    canvas.height = height;
    c.font = font;  // resizing resets the context
    c.clearRect(0, 0, width, height);
    c.fillStyle = "#fff";
    c.textBaseline = "alphabetic";
    const ascent = c.measureText("Mg").fontBoundingBoxAscent || pixelSize * 0.8;
    lines.forEach((line, i) => c.fillText(line, 0, i * pixelSize + ascent));
    GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[texture]);
    GLctx.pixelStorei(GLctx.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, canvas);
    HEAP32[sizeOut >> 2] = width;
    HEAP32[(sizeOut >> 2) + 1] = height;
    return 1;
  },

  // Web Audio: one gain per source; its clip and one-shots are buffer sources through it.
  // Browsers start audio only after a tap or a key, so the context resumes at the first.
  $bulwarkAudio: { context: null, clips: null, sources: null, shots: 0 },  // filled by bulwark_audio_open
  bulwark_audio_open__deps: ["$bulwarkAudio"],
  bulwark_audio_open: function (sampleRate) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    const context = new Context({ sampleRate: sampleRate });
    bulwarkAudio.context = context;
    bulwarkAudio.clips = new Map();
    bulwarkAudio.sources = new Map();
    const unlock = () => {
      if (context.state !== "running" && document.visibilityState === "visible") context.resume();
    };
    for (const name of ["pointerdown", "touchend", "keydown"]) window.addEventListener(name, unlock, true);
    // What the mixer is doing, for the page's tests: the context's state, the one-shots
    // started so far, and whether a looping clip (the music) is on.
    Module["audioState"] = () => ({
      state: context.state,
      shots: bulwarkAudio.shots,
      looping: [...bulwarkAudio.sources.values()].some((s) => s.node && s.loop),
    });
    // Nothing sounds from a hidden page; the game pauses its music there too.
    document.addEventListener("visibilitychange", () => {
      if (document.hidden) context.suspend();
      else context.resume();
    });
    return 1;
  },
  bulwark_audio_state: function () {
    const context = bulwarkAudio.context;
    return context && context.state === "running" ? 1 : 0;
  },
  $bulwarkSource__deps: ["$bulwarkAudio"],
  $bulwarkSource: function (id) {
    let s = bulwarkAudio.sources.get(id);
    if (!s) {
      const gain = bulwarkAudio.context.createGain();
      gain.connect(bulwarkAudio.context.destination);
      s = { gain: gain, volume: 1, muted: false, loop: false, clip: null, node: null, startedAt: 0, offset: 0,
            paused: false, shots: new Set() };
      bulwarkAudio.sources.set(id, s);
    }
    return s;
  },
  bulwark_audio_clip__deps: ["$bulwarkAudio"],
  bulwark_audio_clip: function (key, samples, count, sampleRate) {
    if (bulwarkAudio.clips.has(key)) return;
    const buffer = bulwarkAudio.context.createBuffer(1, Math.max(1, count), sampleRate);
    const data = buffer.getChannelData(0);
    const pcm = HEAP16.subarray(samples >> 1, (samples >> 1) + count);
    for (let i = 0; i < count; ++i) data[i] = pcm[i] / 32768;
    bulwarkAudio.clips.set(key, buffer);
  },
  $bulwarkStartClip__deps: ["$bulwarkAudio"],
  $bulwarkStartClip: function (s, offset) {
    const node = bulwarkAudio.context.createBufferSource();
    node.buffer = s.clip;
    node.loop = s.loop;
    node.connect(s.gain);
    node.onended = () => {
      if (s.node === node) s.node = null;
    };
    node.start(0, offset % Math.max(s.clip.duration, 1e-6));
    s.node = node;
    s.startedAt = bulwarkAudio.context.currentTime - offset;
    s.paused = false;
  },
  $bulwarkStopClip: function (s) {
    if (s.node) {
      s.node.onended = null;
      s.node.stop();
      s.node = null;
    }
  },
  bulwark_audio_play__deps: ["$bulwarkSource", "$bulwarkStartClip", "$bulwarkStopClip"],
  bulwark_audio_play: function (id, key) {
    const s = bulwarkSource(id);
    bulwarkStopClip(s);
    s.clip = bulwarkAudio.clips.get(key) || null;
    if (s.clip) bulwarkStartClip(s, 0);
  },
  bulwark_audio_one_shot__deps: ["$bulwarkSource"],
  bulwark_audio_one_shot: function (id, key, volumeScale) {
    const s = bulwarkSource(id);
    const clip = bulwarkAudio.clips.get(key);
    // A locked or suspended context holds back what is started on it and plays it all at
    // once when it runs: a moment's sound made while nothing could be heard is dropped.
    if (!clip || s.paused || bulwarkAudio.context.state !== "running") return;
    const gain = bulwarkAudio.context.createGain();
    gain.gain.value = volumeScale;
    gain.connect(s.gain);
    const node = bulwarkAudio.context.createBufferSource();
    node.buffer = clip;
    node.connect(gain);
    node.onended = () => s.shots.delete(node);
    s.shots.add(node);
    node.start();
    bulwarkAudio.shots++;
  },
  bulwark_audio_stop__deps: ["$bulwarkSource", "$bulwarkStopClip"],
  bulwark_audio_stop: function (id) {
    const s = bulwarkSource(id);
    bulwarkStopClip(s);
    s.clip = null;
    s.paused = false;
    for (const shot of s.shots) shot.stop();
    s.shots.clear();
  },
  bulwark_audio_pause__deps: ["$bulwarkSource", "$bulwarkStopClip"],
  bulwark_audio_pause: function (id) {
    const s = bulwarkSource(id);
    if (s.paused) return;
    s.offset = s.node ? bulwarkAudio.context.currentTime - s.startedAt : 0;
    const had = !!s.node;
    bulwarkStopClip(s);
    for (const shot of s.shots) shot.stop();
    s.shots.clear();
    s.paused = had;
  },
  bulwark_audio_resume__deps: ["$bulwarkSource", "$bulwarkStartClip"],
  bulwark_audio_resume: function (id) {
    const s = bulwarkSource(id);
    if (s.paused && s.clip) bulwarkStartClip(s, s.offset);
    s.paused = false;
  },
  bulwark_audio_gain__deps: ["$bulwarkSource"],
  bulwark_audio_gain: function (id, volume, muted) {
    const s = bulwarkSource(id);
    s.gain.gain.value = muted ? 0 : volume;
  },
  bulwark_audio_loop__deps: ["$bulwarkSource"],
  bulwark_audio_loop: function (id, loop) {
    const s = bulwarkSource(id);
    s.loop = !!loop;
    if (s.node) s.node.loop = s.loop;
  },
  bulwark_audio_playing__deps: ["$bulwarkSource"],
  bulwark_audio_playing: function (id) {
    return bulwarkSource(id).node ? 1 : 0;
  },
  bulwark_audio_time__deps: ["$bulwarkSource"],
  bulwark_audio_time: function (id) {
    const s = bulwarkSource(id);
    if (s.paused) return s.offset;
    if (!s.node || !s.clip) return 0;
    const t = bulwarkAudio.context.currentTime - s.startedAt;
    return s.loop ? t % s.clip.duration : Math.min(t, s.clip.duration);
  },
  bulwark_audio_release__deps: ["$bulwarkSource", "bulwark_audio_stop"],
  bulwark_audio_release: function (id) {
    if (!bulwarkAudio.sources.has(id)) return;
    _bulwark_audio_stop(id);
    bulwarkAudio.sources.get(id).gain.disconnect();
    bulwarkAudio.sources.delete(id);
  },

  // Clips: one video element per player, playing the cached file as a blob, its frames
  // copied into the player's GL texture (rows top first, as the desktop's clips are).
  // The elements sit in the page, unseen, so that the browser keeps decoding them.
  $bulwarkVideo: { players: null, shelf: null },  // filled at the first clip
  $bulwarkVideoText__deps: ["malloc"],
  $bulwarkVideoText: function (text) {
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  },
  bulwark_video_open__deps: ["$bulwarkVideo", "$bulwarkVideoText", "bulwark_video_close"],
  bulwark_video_open: function (id, pathPtr, muted, errorOut) {
    _bulwark_video_close(id);
    const path = UTF8ToString(pathPtr);
    const fail = (why) => {
      HEAPU32[errorOut >> 2] = bulwarkVideoText(why);
      return 0;
    };
    if (typeof document === "undefined") return fail("no page to play clips in");
    const ext = path.slice(path.lastIndexOf(".") + 1).toLowerCase();
    const type = { webm: "video/webm", mp4: "video/mp4", ogv: "video/ogg" }[ext] || "";
    let bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      return fail("cannot open the clip " + path);
    }
    if (!bytes.length) return fail("cannot open the clip " + path + ": it is empty");
    const video = document.createElement("video");
    if (type && !video.canPlayType(type)) return fail("this browser cannot play " + type + " clips");
    if (!bulwarkVideo.players) bulwarkVideo.players = new Map();
    if (!bulwarkVideo.shelf) {
      const shelf = document.createElement("div");
      shelf.id = "bulwark-clips";
      shelf.style.cssText = "position:fixed;left:0;top:0;width:2px;height:2px;overflow:hidden;opacity:0.01;pointer-events:none";
      document.body.appendChild(shelf);
      bulwarkVideo.shelf = shelf;
    }
    const p = { video: video, url: URL.createObjectURL(new Blob([bytes], type ? { type: type } : {})), error: "",
                wantMuted: !!muted, uploaded: false, uploadedTime: -1, unlock: null };
    video.dataset.player = String(id);
    video.dataset.clip = path;
    video.loop = true;
    video.muted = p.wantMuted;
    video.playsInline = true;
    video.preload = "auto";
    video.addEventListener("error", () => {
      const e = video.error;
      if (bulwarkVideo.players.get(id) === p) p.error = "the clip cannot be played: " + (e && e.message ? e.message : "code " + (e ? e.code : "?"));
    });
    video.src = p.url;
    bulwarkVideo.shelf.appendChild(video);
    bulwarkVideo.players.set(id, p);
    video.play().catch((e) => {
      if (bulwarkVideo.players.get(id) !== p || e.name !== "NotAllowedError") return;
      // Sound before the player's first tap is refused: play silent, sound at the tap.
      video.muted = true;
      video.play().catch(() => {});
      p.unlock = () => {
        window.removeEventListener("pointerdown", p.unlock, true);
        p.unlock = null;
        video.muted = p.wantMuted;
      };
      window.addEventListener("pointerdown", p.unlock, true);
    });
    return 1;
  },
  bulwark_video_close__deps: ["$bulwarkVideo"],
  bulwark_video_close: function (id) {
    const p = bulwarkVideo.players && bulwarkVideo.players.get(id);
    if (!p) return;
    bulwarkVideo.players.delete(id);
    if (p.unlock) window.removeEventListener("pointerdown", p.unlock, true);
    p.video.pause();
    p.video.removeAttribute("src");
    p.video.load();
    p.video.remove();
    URL.revokeObjectURL(p.url);
  },
  bulwark_video_muted__deps: ["$bulwarkVideo"],
  bulwark_video_muted: function (id, muted) {
    const p = bulwarkVideo.players && bulwarkVideo.players.get(id);
    if (!p) return;
    p.wantMuted = !!muted;
    if (!p.unlock || p.wantMuted) p.video.muted = p.wantMuted;
  },
  bulwark_video_has_picture__deps: ["$bulwarkVideo"],
  bulwark_video_has_picture: function (id) {
    const p = bulwarkVideo.players && bulwarkVideo.players.get(id);
    return p && !p.error && p.video.readyState >= 2 ? 1 : 0;  // HAVE_CURRENT_DATA: the first frame is there
  },
  bulwark_video_take_error__deps: ["$bulwarkVideo", "$bulwarkVideoText"],
  bulwark_video_take_error: function (id) {
    const p = bulwarkVideo.players && bulwarkVideo.players.get(id);
    if (!p || !p.error) return 0;
    const error = p.error;
    p.error = "";
    return bulwarkVideoText(error);
  },
  bulwark_video_upload__deps: ["$bulwarkVideo"],
  bulwark_video_upload: function (id, texture) {
    const p = bulwarkVideo.players && bulwarkVideo.players.get(id);
    if (!p || p.video.readyState < 2) return 0;
    if (p.uploaded && p.video.currentTime === p.uploadedTime) return 1;
    GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[texture]);
    GLctx.pixelStorei(GLctx.UNPACK_FLIP_Y_WEBGL, false);
    GLctx.pixelStorei(GLctx.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    try {
      GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, p.video);
    } catch (e) {
      p.error = "the clip's frames cannot be drawn: " + e.message;
      return 0;
    }
    p.uploaded = true;
    p.uploadedTime = p.video.currentTime;
    return 1;
  },

  bulwark_vibrate: function (milliseconds) {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
  },
  bulwark_open_url: function (url) {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  },

  // Yes to leaving the game: the app around the page (the Android activity) ends; a browser
  // tab that no script opened ignores it, and the game stays on its menu.
  bulwark_close_page: function () {
    window.close();
  },

  // Saved progress: the folder lives in memory and is copied into IndexedDB after each
  // change (FS.syncfs); a copy still running when another change comes is followed by one more.
  // A copy is done when IndexedDB completes its transaction (IDBFS writes the changed files
  // in one); lastMs is how long the last one took, for the page's tests.
  $bulwarkStore: { busy: false, again: false, done: 0, failed: "", lastMs: 0 },
  $bulwarkStore__postset: 'Module["storeState"] = function () { return bulwarkStore; };',
  bulwark_store_flush__deps: ["$bulwarkStore"],
  bulwark_store_flush: function () {
    if (bulwarkStore.busy) {
      bulwarkStore.again = true;
      return;
    }
    bulwarkStore.busy = true;
    const started = performance.now();
    FS.syncfs(false, (error) => {
      bulwarkStore.busy = false;
      bulwarkStore.lastMs = performance.now() - started;
      if (error) bulwarkStore.failed = String(error);
      else bulwarkStore.done++;
      if (bulwarkStore.again) {
        bulwarkStore.again = false;
        _bulwark_store_flush();
      }
    });
  },
  // Why the browser keeps no saved progress (page-prelude.js), empty when it does.
  bulwark_store_problem: function (out, size) {
    stringToUTF8(Module["storeProblem"] || "", out, size);
  },
  bulwark_store_idle__deps: ["$bulwarkStore"],
  bulwark_store_idle: function () {
    return bulwarkStore.busy || bulwarkStore.again ? 0 : 1;
  },
});
