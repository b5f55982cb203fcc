# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""A speech server for the Orca screen reader that sounds nothing: it
writes each utterance Orca sends, and each time Orca stops its speech, with
the time, one JSON object a line, to $QUIZZOLO_SPEECH_RECORD.

Orca speaks as with a real synthesizer (messages, flat review and all);
driver.py tells from the record what a listener heard whole."""
import json
import os
import time

from orca import speechserver


def _write(kind, **what):
    with open(os.environ["QUIZZOLO_SPEECH_RECORD"], "a", encoding="utf-8") as record:
        record.write(json.dumps(dict(t=time.monotonic(), kind=kind, **what)) + "\n")


class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return "speech_record"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._server = None

    def getInfo(self):
        return ["speech_record", "speech_record"]

    def getVoiceFamilies(self):
        return []

    # A real synthesizer queues what it is given: a later utterance never
    # cuts an earlier one; only a stop does.
    def speak(self, text=None, acss=None, interrupt=True):
        if text:
            _write("speak", text=text)

    def speakCharacter(self, character, acss=None):
        _write("speak", text=character)

    def speakKeyEvent(self, event, acss=None):
        _write("speak", text=event.getKeyName())

    def sayAll(self, utteranceIterator, progressCallback):
        for context, _ in utteranceIterator:
            _write("speak", text=context.utterance)

    def stop(self):
        _write("stop")

    # What a synthesizer is asked besides: nothing to record.
    def _nothing(self, *args, **kwargs):
        pass

    shutdown = reset = _nothing
    increaseSpeechRate = decreaseSpeechRate = _nothing
    increaseSpeechPitch = decreaseSpeechPitch = _nothing
    increaseSpeechVolume = decreaseSpeechVolume = _nothing
    updateCapitalizationStyle = updatePunctuationLevel = _nothing
