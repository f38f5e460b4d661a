CREATE TABLE FirstGenerationMarker_3_6_3 (x INTEGER);
