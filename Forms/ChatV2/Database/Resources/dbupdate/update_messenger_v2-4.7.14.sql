CREATE INDEX IF NOT EXISTS "TextObject_ChatName_MessageId" ON "TextObject" ("ChatName","MessageId");
