// The device's sound (web_device.js): the speaker's tones and the bell as
// Web Audio square waves, in the run's one audio context. A library for
// emscripten's linker, as web_device.js is.

const QuindoraAudioLibrary = {
  $QuindoraAudio: {
    // Audio may start only from the learner's own key, and only while the
    // browser counts it as one (else it says so on the console). It rests
    // between sounds: a running context costs the browser CPU all the while.
    start: function (run) {
      if (run.audio !== null) return;
      if (navigator.userActivation && !navigator.userActivation.isActive) return;
      const AudioContextType = window.AudioContext || window.webkitAudioContext;
      try {
        run.audio = AudioContextType ? new AudioContextType() : false;
      } catch (e) {
        run.audio = false;
      }
      if (!run.audio) return;
      // Some browsers start the context a moment later: it rests then too.
      run.audio.onstatechange = () => {
        if (run.audio && run.audio.state === 'running' && performance.now() >= run.soundEnd) {
          QuindoraAudio.rest(run, 0);
        }
      };
      QuindoraAudio.rest(run, 0);
    },

    // Suspends the audio `afterMs` from now, unless a sound comes first;
    // a context still starting is told too, or it would run on once started.
    rest: function (run, afterMs) {
      clearTimeout(run.restTimer);
      run.restTimer = setTimeout(() => {
        const audio = run.audio;
        if (audio && audio.state !== 'closed' && performance.now() >= run.soundEnd) audio.suspend().catch(() => {});
      }, afterMs);
    },

    stopVoice: function (run) {
      if (!run.voice) return;
      try {
        run.voice.stop();
      } catch (e) {
        // Stopped already.
      }
      run.voice = null;
    },

    // The run's end: no sound, and no context left open.
    close: function (run) {
      clearTimeout(run.restTimer);
      QuindoraAudio.stopVoice(run);
      if (run.audio) run.audio.close().catch(() => {});
      run.audio = false;
    }
  },

  quindora_web_sound__deps: ['$QuindoraDevice', '$QuindoraAudio'],
  quindora_web_sound: function (hz, seconds, level, rampSeconds, bell) {
    const run = QuindoraDevice.run;
    QuindoraAudio.stopVoice(run);
    run.soundEnd = performance.now() + seconds * 1000;
    run.toneSounds = !bell;
    const audio = run.audio;
    if (!audio || audio.state === 'closed' || !(hz >= 20 && hz <= 20000) || !(seconds > 0)) return;
    // A resting context plays what is scheduled from where it stopped.
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    QuindoraAudio.rest(run, seconds * 1000 + 250);
    const start = audio.currentTime;
    const end = start + seconds;
    const ramp = Math.min(rampSeconds, seconds / 2);
    const oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    const gain = audio.createGain();
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(level, start + ramp);
    gain.gain.setValueAtTime(level, end - ramp);
    gain.gain.linearRampToValueAtTime(0, end);
    oscillator.connect(gain);
    gain.connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(end);
    run.voice = oscillator;
  },

  quindora_web_sounding__deps: ['$QuindoraDevice'],
  quindora_web_sounding: function (toneOnly) {
    const run = QuindoraDevice.run;
    if (performance.now() >= run.soundEnd) return 0;
    return !toneOnly || run.toneSounds ? 1 : 0;
  },

  quindora_web_stop_sound__deps: ['$QuindoraDevice', '$QuindoraAudio'],
  quindora_web_stop_sound: function () {
    const run = QuindoraDevice.run;
    run.soundEnd = 0;
    QuindoraAudio.stopVoice(run);
  }
};

mergeInto(LibraryManager.library, QuindoraAudioLibrary);
