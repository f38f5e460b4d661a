CREATE TABLE FirstGenerationMarker_3_1_0 (x INTEGER);
